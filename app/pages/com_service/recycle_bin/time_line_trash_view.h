#pragma once
// The recycle bin's tab "时间轴": every trashed timeline (name and remark), newest change first.
// A click opens the timeline's events page in recycle-bin mode (the list loads again when it
// closes); a right click opens the menu "恢复到作品及分类" (a book, then one of its timeline types;
// the events come back with it) or "永久删除".
#include "app/database/tables/time_line_box.h"
#include "app/pages/com_service/recycle_bin/planning_trash_view.h"
#include "app/pages/com_service/recycle_bin/trash_editor_refresh.h"
#include "app/pages/my_book/book_detail/timeline_controller.h"

struct RightPopMenuData;

class TimeLineTrashView : public PlanningTrashView {
    Q_OBJECT
public:
    static inline const QString kNoType = QStringLiteral("该作品没有时间轴分类，请先新建分类");

    explicit TimeLineTrashView(bool fromEdit,
                               std::function<void()> editorRefresh = refreshRegistered<TimelineController>(),
                               QWidget* parent = nullptr);

    const QList<TimeLineBox>& timelines() const { return _timelines; }
    QList<RightPopMenuData> menuOf(const TimeLineBox& timeline);

    void restoreTo(const TimeLineBox& timeline);
    void deleteForever(const TimeLineBox& timeline);

protected:
    void load(const RecycleBinQuery& query) override;
    void onTap(int row, QPoint at) override;
    void onSecondaryTap(int row, QPoint at) override;

private:
    QList<TimeLineBox> _timelines;
};
