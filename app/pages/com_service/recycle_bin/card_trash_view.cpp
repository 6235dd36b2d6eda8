/*
 * Fills a recycle bin list with trashed cards and offers to restore or permanently delete each
 * one. Loading keeps the records in _cards and gives the base view one tile per record in the same
 * order, so a clicked row number is also an index into _cards. Both kinds of click open the same
 * menu, and its choice leads to a picker or a confirmation. The answer is written through
 * planning_trash, and the base view is told the outcome if this view still exists.
 */
#include "app/pages/com_service/recycle_bin/card_trash_view.h"

#include "app/database/db_manager/card_dao.h"
#include "app/database/db_manager/card_type_dao.h"
#include "app/database/tables/record_helpers.h"
#include "app/pages/com_service/recycle_bin/planning_trash.h"
#include "app/pages/com_service/recycle_bin/restore_type_choice.h"
#include "app/pages/my_book/book_detail/planning_list_view.h"
#include "app/widgets/common_actions.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/widgets/dropDownMenu/rv_drop_down_menu.h"

#include <QPointer>

using namespace Qt::StringLiterals;

CardTrashView::CardTrashView(bool fromEdit, std::function<void()> editorRefresh, QWidget* parent)
    : PlanningTrashView(fromEdit, std::move(editorRefresh), parent)
{
    setObjectName(u"cardTrashView"_s);
}

QString CardTrashView::titleOf(const CardBox& card)
{
    // A null alias field counts as empty, so no bare brackets appear. A card "A" with the aliases
    // "B" and "C" becomes "A (B、C)".
    const QString aliases = card.aliasName.value_or(QString());
    if (aliases.isEmpty())
        return card.name;
    return card.name + u" ("_s + RecordHelpers::alias(card).join(u"、"_s) + u')';
}

TrashTile CardTrashView::tileOf(const CardBox& card)
{
    TrashTile tile;
    tile.id = card.id;
    tile.updateTime = card.updateTime;
    tile.title = titleOf(card);
    tile.remark = card.remark.value_or(QString());
    tile.attrs = RecordHelpers::attrs(card);
    tile.tags = RecordHelpers::tags(card);
    tile.padding = QMargins(12, 8, 12, 8);
    return tile;
}

void CardTrashView::load(const RecycleBinQuery& query)
{
    auto cards = CardDao::getTrash(query.searchText);
    if (!cards.ok())
        showLoadError(cards.error());
    // After a failed read the list is emptied rather than left as it was, so the tiles and _cards
    // still match row for row.
    _cards = cards.ok() ? std::move(cards).value() : QList<CardBox>();
    QList<TrashTile> tiles;
    tiles.reserve(_cards.size());
    for (const CardBox& card : _cards)
        tiles.append(tileOf(card));
    showTiles(std::move(tiles));
}

void CardTrashView::onTap(int row, QPoint at) { openMenu(row, at); }

void CardTrashView::onSecondaryTap(int row, QPoint at) { openMenu(row, at); }

void CardTrashView::openMenu(int row, QPoint at)
{
    // A row outside _cards opens no menu; the index below relies on this check.
    if (row < 0 || row >= _cards.size())
        return;
    // A copy, because the choice comes later and a reload may have replaced _cards by then; the
    // row number could then mean another card.
    const CardBox card = _cards[row];
    QPointer<CardTrashView> self(this);
    QList<RvDropMenuData> entries;
    for (const auto& [text, value] : {std::pair{u"恢复到作品及分类"_s, u"1"_s}, std::pair{u"永久删除"_s, u"2"_s}}) {
        RvDropMenuData entry;
        entry.text = text;
        entry.value = value;
        entries.append(entry);
    }
    QWidget* where = listView()->viewport();
    RvDropDownMenu::showPopMenu(
        where, RvDropDownMenu::positionAt(where, at),
        [](const RvDropMenuData& entry) -> QWidget* {
            return menuIcon(entry.value == u"1"_s ? u"restore"_s : u"delete"_s)();
        },
        entries,
        [self, card](const RvDropMenuData& entry) {
            if (!self)
                return;
            if (entry.value == u"1"_s)
                self->restoreTo(card);
            else if (entry.value == u"2"_s)
                self->deleteForever(card);
        },
        this);
}

void CardTrashView::restoreTo(const CardBox& card)
{
    QPointer<CardTrashView> self(this);
    chooseRestoreBookAndType(
        [](qint64 bookId) { return restoreTypesOf(CardTypeDao::getAllCardTypesByBookId(bookId)); }, kNoType,
        [self, card](qint64 typeId, qint64 bookId) {
            const platform::Status stored = planning_trash::restoreCard(card, typeId, bookId);
            if (self)
                self->restored(stored);
        });
}

void CardTrashView::deleteForever(const CardBox& card)
{
    QPointer<CardTrashView> self(this);
    RvConfirmDialogOptions options;
    options.title = u"永久删除"_s;
    RvDialog::showConfirmDialog(
        u"确定将该卡片永久删除么？"_s,
        [self, card] {
            // The confirmed deletion is carried out even if the view has closed; only the report
            // needs the view.
            const platform::Status stored = planning_trash::purgeCard(card);
            if (self)
                self->purged(stored, u"已永久删除～"_s);
        },
        options);
}
