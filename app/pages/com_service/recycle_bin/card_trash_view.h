#pragma once
// The recycle bin's tab "卡片": every trashed setting card (name with its aliases, remark, custom
// attributes and tags), newest change first. A click or a right click opens the card's menu at
// the pointer: "恢复到作品及分类" (a book, then one of its card types) or "永久删除".
#include "app/database/tables/card_box.h"
#include "app/pages/com_service/recycle_bin/planning_trash_view.h"
#include "app/pages/com_service/recycle_bin/trash_editor_refresh.h"
#include "app/pages/my_book/book_detail/card_controller.h"

class CardTrashView : public PlanningTrashView {
    Q_OBJECT
public:
    static inline const QString kNoType = QStringLiteral("该作品没有卡片分类，请先新建分类");

    explicit CardTrashView(bool fromEdit, std::function<void()> editorRefresh = refreshRegistered<CardController>(),
                           QWidget* parent = nullptr);

    const QList<CardBox>& cards() const { return _cards; }
    // The title line: the name, and the aliases in brackets joined by "、".
    static QString titleOf(const CardBox& card);
    static TrashTile tileOf(const CardBox& card);

    void restoreTo(const CardBox& card);
    void deleteForever(const CardBox& card);

protected:
    void load(const RecycleBinQuery& query) override;
    void onTap(int row, QPoint at) override;
    void onSecondaryTap(int row, QPoint at) override;

private:
    void openMenu(int row, QPoint at);
    QList<CardBox> _cards;
};
