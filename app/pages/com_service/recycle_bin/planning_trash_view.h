#pragma once
// What the recycle bin's four lists of planning records share: a painted list over the entries'
// tiles, the empty view when there are none, a left click and a right click reported with the row
// and the point, and what follows a restore or a purge: the list loads again, a failure shows
// "操作失败，请重试", a restore shows "恢复成功" and, when the bin was opened from the editor,
// refreshes the editor's list of the kind.
#include "app/pages/com_service/recycle_bin/recycle_bin_tab.h"
#include "app/pages/com_service/recycle_bin/trash_tiles.h"
#include "platform/core/result.h"

#include <functional>

class PlanningListView;
class QStackedWidget;
class RvEmptyView;

class PlanningTrashView : public RecycleBinTab {
    Q_OBJECT
public:
    static inline const QString kFailed = QStringLiteral("操作失败，请重试");
    static inline const QString kRestored = QStringLiteral("恢复成功");
    // Entries laid out at a time: a screenful and more.
    static constexpr int kLayoutBatch = 40;

    PlanningListView* listView() const { return _list; }
    TrashTileModel* model() const { return _model; }
    RvEmptyView* emptyView() const { return _empty; }
    bool fromEdit() const { return _fromEdit; }

    // Where the row is shown, in the list's viewport.
    QRect rowRect(int row) const;

protected:
    // `editorRefresh`: what a restore runs when the bin was opened from the editor.
    PlanningTrashView(bool fromEdit, std::function<void()> editorRefresh, QWidget* parent);

    // Space around the list (and the empty view).
    void setListMargins(const QMargins& margins);
    // The entries to show, in list order (the empty view for none).
    void showTiles(QList<TrashTile> tiles);
    // A left click, a right click: the row and the point in the viewport.
    virtual void onTap(int row, QPoint at) = 0;
    virtual void onSecondaryTap(int row, QPoint at) = 0;

    // After a restore: reload; a failure's toast, else "恢复成功" and the editor's refresh.
    void restored(const platform::Status& stored);
    // After a purge: reload; a failure's toast, else `toast` when there is one.
    void purged(const platform::Status& stored, const QString& toast);
    // A store error of a load is shown where the list is.
    static void showLoadError(const QString& error);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool _fromEdit;
    std::function<void()> _editorRefresh;
    QStackedWidget* _stack;
    PlanningListView* _list;
    TrashTileModel* _model;
    RvEmptyView* _empty;
};
