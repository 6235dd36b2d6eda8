/*
 * Manages the cards and card types of one book: it loads them into the state and carries out the
 * user's changes. Most actions come in two steps, where a public method asks through a dialog and
 * a second one writes through the DAO and returns a Status that reported() turns into a message.
 * After a write, refreshData() reads types and cards again, so the view follows the database and
 * not the edited copies; reordering is the exception and changes the lists in place. The selected
 * type lives in the preferences under a key per book, and refreshData() takes it from there.
 * Changes that affect highlighted names also notify the open editor.
 */
#include "app/pages/my_book/book_detail/card_controller.h"

#include "app/database/db_manager/card_dao.h"
#include "app/database/db_manager/card_type_dao.h"
#include "app/database/tables/record_helpers.h"
#include "app/pages/my_book/book_detail/card_edit_dialog.h"
#include "app/pages/my_book/book_detail/card_saved_notice.h"
#include "app/pages/my_book/book_detail/planning_editor.h"
#include "app/utils/tools_util.h"
#include "lumenkit/utils/collection_util.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/toast_util.h"
#include "platform/core/result_try.h"

#include <QPointer>

using namespace Qt::StringLiterals;
using platform::Status;

namespace card_controller_detail {

constexpr double kMoveDialogWidth = 450;

// Stores the rows' new order, by id on the rows as stored now (the listed copies may be older
// than a merge); the shown copies take their places once that is stored.
template <class Row>
Status storeOrder(QList<Row>& rows, Status (*saveOrder)(const QList<qint64>&))
{
    // Positions in the list become the sort indexes: ids 5, 9, 2 end up with 0, 1, 2. If saving
    // fails, TRY returns the error before the loop, so the copies keep their old indexes.
    QList<qint64> ids;
    ids.reserve(rows.size());
    for (const Row& row : rows)
        ids.append(row.id);
    TRY(saveOrder(ids));
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].sortIndex = i;
    return Status::success();
}

} // namespace card_controller_detail

using namespace card_controller_detail;

CardController::CardController(std::function<PlanningEditor*()> editor, QObject* parent)
    : PlanningTabController(std::move(editor), parent)
{
    // A card stored by the form, opened here or anywhere else, shows at once.
    connect(&CardSavedNotice::instance(), &CardSavedNotice::cardSaved, this, &CardController::refreshData);
}

// The book id is part of the key, so each book remembers its own type; book 12 uses
// "12_select_card_type_id".
QString CardController::selectKey(qint64 bookId) { return QString::number(bookId) + u"_select_card_type_id"_s; }

void CardController::tellEditor() const
{
    if (PlanningEditor* open = editor())
        open->updateCardHighlight();
}

// Returns true when the status is a failure, after showing its text, so callers can write "if
// (reported(...)) return;".
bool CardController::reported(const Status& status)
{
    if (!status.ok())
        RvToast::showNormal(status.error());
    return !status.ok();
}

// The common reload after a change. A book id of 0 means there is nothing to load, and update() is
// reached only when both the types and the cards were read.
void CardController::refreshData()
{
    if (bookId == 0)
        return;
    auto types = CardTypeDao::getAllCardTypesByBookId(bookId);
    if (!types.ok()) {
        RvToast::showNormal(types.error());
        return;
    }
    state.types = types.value();
    state.selectTypeId = RvSpUtil::getInt(selectKey(bookId), 0);
    if (!state.types.isEmpty()) {
        bool matched = false;
        // The flags are set anew on every type, because the rows have just been replaced and carry
        // no choice from the list shown before.
        for (CardTypeBox& type : state.types) {
            type.selected = type.id == state.selectTypeId;
            matched = matched || type.selected;
        }
        // The remembered type may have been deleted or never chosen. With 5 stored and types 3 and
        // 8 present, type 3 is selected and stored, so the card query below uses an id that
        // exists.
        if (!matched) {
            state.types.first().selected = true;
            state.selectTypeId = state.types.first().id;
            platform::ignoreResult(RvSpUtil::setInt(selectKey(bookId), state.selectTypeId),
                                   "the choice is taken again from the first type at the next load");
        }
    }
    // Runs after the type is settled, since the query is bound to the selected type as well as to
    // the search text.
    auto cards = CardDao::getAllCardsByTypeId(bookId, state.selectTypeId, state.searchText);
    if (!cards.ok()) {
        RvToast::showNormal(cards.error());
        return;
    }
    state.cards = cards.value();
    update();
}

void CardController::setSearchText(const QString& text)
{
    state.searchText = text;
    refreshData();
}

void CardController::selectType(const CardTypeBox& type)
{
    // The choice has to be stored first, because refreshData() reads the id from the preferences
    // and would overwrite one set directly in the state. If storing fails, the current selection
    // stays.
    if (reported(RvSpUtil::setInt(selectKey(bookId), type.id)))
        return;
    refreshData();
}

void CardController::addCardType()
{
    // The cards the new type adopts are those listed before it existed.
    auto untyped = CardDao::getAllCardsByTypeId(bookId, 0);
    if (!untyped.ok()) {
        RvToast::showNormal(untyped.error());
        return;
    }
    RvInputDialogOptions options;
    options.allowEmpty = false;
    options.onEmptyCallback = [] { RvToast::showNormal(kTypeNameEmpty); };
    options.placeHolder = kTypeNameEmpty;
    QPointer<CardController> self(this);
    RvDialog::showInputDialog(
        u"新建卡片分类"_s,
        [self, cards = untyped.value()](const QString& name) {
            // The dialog answers later, when the controller may already be gone; the guarded
            // pointer then drops the answer.
            if (self)
                reported(self->createCardType(name, cards));
        },
        options);
}

// The type is created first because the cards need its new id. If that fails, nothing has changed
// and no reload is needed.
Status CardController::createCardType(const QString& name, QList<CardBox> untyped)
{
    auto id = CardTypeDao::addCardType(name, bookId);
    if (!id.ok())
        return Status::failure(id.error());
    QList<qint64> adopted;
    for (const CardBox& card : untyped)
        adopted.append(card.id);
    // The status is kept while the list reloads: the type exists even if moving the cards failed,
    // so it has to appear in either case.
    Status moved = CardDao::moveToType(adopted, id.value());
    refreshData();
    return moved;
}

void CardController::editCardType(const CardTypeBox& type)
{
    RvInputDialogOptions options;
    options.allowEmpty = false;
    options.onEmptyCallback = [] { RvToast::showNormal(kTypeNameEmpty); };
    options.defValue = type.name;
    QPointer<CardController> self(this);
    // The handler keeps its own copy of the type, as state.types may be replaced by a reload while
    // the dialog is open.
    RvDialog::showInputDialog(
        u"编辑卡片分类"_s,
        [self, type](const QString& name) {
            if (self)
                reported(self->renameCardType(type, name));
        },
        options);
}

// Takes the type by value so that the new name and time go into a copy. The reload also runs after
// a failed write and brings back the stored name.
Status CardController::renameCardType(CardTypeBox type, const QString& name)
{
    type.name = name;
    type.updateTime = Tools::currentTimeMillis();
    Status stored = CardTypeDao::update(type);
    refreshData();
    return stored;
}

void CardController::deleteCardType(const CardTypeBox& type)
{
    RvConfirmDialogOptions options;
    options.title = u"删除卡片分类"_s;
    QPointer<CardController> self(this);
    RvDialog::showConfirmDialog(
        u"该分类下的卡片也会一起删除，确定删除该卡片分类吗？"_s,
        [self, type] {
            if (self)
                reported(self->removeCardType(type));
        },
        options);
}

Status CardController::removeCardType(const CardTypeBox& type)
{
    // If the removed type was the selected one, the reload finds no match for its id and selects
    // the first type that is left.
    Status removed = CardTypeDao::deleteCardType(type.id);
    refreshData();
    // Its cards went to the recycle bin with it: the editor stops highlighting their names.
    tellEditor();
    return removed;
}

Status CardController::swapType(int from, int to)
{
    // Equal or out-of-range positions return before anything is changed or stored.
    if (from == to || from < 0 || to < 0 || from >= state.types.size() || to >= state.types.size())
        return {};
    CollectionUtil::swap(state.types, from, to);
    // The new order is shown before it is written, so the drop does not wait for the database; the
    // result of the write goes back to the caller.
    update();
    return storeOrder(state.types, &CardTypeDao::saveOrder);
}

void CardController::addCard()
{
    // A new card takes the selected type's id, so at least one type must exist. Without one the
    // user is led to create it, and the card form does not follow by itself.
    if (state.types.isEmpty()) {
        RvToast::showNormal(kNoType);
        addCardType();
        return;
    }
    CardEditArgs args;
    args.bookId = bookId;
    args.typeId = state.selectTypeId;
    VnCardEditDialog::show(kNewCard, std::move(args));
}

void CardController::editCard(const CardBox& card)
{
    // With a planning editor open the card is edited there; the separate dialog is used only when
    // there is none.
    if (PlanningEditor* open = editor()) {
        open->editCard(card);
        return;
    }
    CardEditArgs args;
    args.card = card;
    VnCardEditDialog::show(VnCardEditDialog::kEditTitle, std::move(args));
}

// The name and alias identify the original card, so they are emptied in the copy; the other fields
// stay as copyTo() delivers them.
CardBox CardController::templateOf(const CardBox& card)
{
    CardBox copy = RecordHelpers::copyTo(card);
    copy.name = QString();
    copy.aliasName = QString();
    return copy;
}

void CardController::copyToNew(const CardBox& card)
{
    CardEditArgs args;
    args.card = templateOf(card);
    // editCard() also fills args.card, so this flag is what marks the form's content as a new card
    // instead of a change to an existing one.
    args.asNew = true;
    VnCardEditDialog::show(kNewCard, std::move(args));
}

// Builds the plain text for the clipboard. The alias line is left out when there is no alias,
// while the headings for remark, tags and attributes are written even when they have no content.
// Each attribute takes one indented line of the form "name：value".
QString CardController::cardText(const CardBox& card)
{
    QString text = u"名称："_s + card.name;
    const QStringList aliases = RecordHelpers::alias(card);
    if (!card.aliasName.value_or(QString()).isEmpty())
        text += u"\n别名："_s + aliases.join(u"、"_s);
    text += u"\n备注："_s + card.remark.value_or(QString());
    text += u"\n标签："_s + RecordHelpers::tags(card).join(u"、"_s);
    text += u"\n属性：\n"_s;
    for (const CardAttrEntity& attr : RecordHelpers::attrs(card))
        text += u"    "_s + attr.name + u"："_s + attr.value + u'\n';
    return text;
}

void CardController::copyCardContent(const CardBox& card)
{
    Tools::copyString(cardText(card));
    RvToast::showNormal(kCopied);
}

void CardController::moveCardTo(const CardBox& card)
{
    // The dialog's index refers to the list as it was when opened. This copy keeps names and ids
    // in step with it, even if state.types is reloaded or reordered in the meantime.
    const QList<CardTypeBox> types = state.types;
    QPointer<CardController> self(this);
    RvDialog::showReasonDialog(
        [self, card, types](int index) {
            if (self && index >= 0 && index < types.size())
                reported(self->moveCardToType(card, types[index].id));
        },
        kMoveDialogWidth, [types](int index) { return index >= 0 && index < types.size() ? types[index].name : QString(); },
        u"选择分类"_s, int(types.size()));
}

Status CardController::moveCardToType(CardBox card, qint64 typeId)
{
    // Only the id is handed over, so an outdated copy of the card cannot overwrite its stored
    // fields. After the reload the card is listed under its new type.
    Status stored = CardDao::moveToType({card.id}, typeId);
    refreshData();
    return stored;
}

Status CardController::highlightCard(CardBox card)
{
    // The tick flips what the tile shows; only the switch is written, on the card as stored now.
    Status stored = CardDao::setHighlight(card.id, card.isHighlight != 1);
    refreshData();
    tellEditor();
    return stored;
}

void CardController::deleteCard(const CardBox& card)
{
    RvConfirmDialogOptions options;
    options.title = u"移动到废纸篓"_s;
    QPointer<CardController> self(this);
    RvDialog::showConfirmDialog(
        u"确定将该卡片移动到废纸篓吗？"_s,
        [self, card] {
            if (self)
                reported(self->trashCard(card));
        },
        options);
}

Status CardController::trashCard(const CardBox& card)
{
    Status trashed = CardDao::deleteCard(card);
    // The reload comes before the editor is told, and both happen whatever the outcome, so list
    // and highlights match what is stored.
    refreshData();
    tellEditor();
    return trashed;
}

Status CardController::swapCard(int from, int to)
{
    // The positions refer to the cards listed now; the same guard as in swapType() keeps an
    // invalid drop from reaching the swap or the database.
    if (from == to || from < 0 || to < 0 || from >= state.cards.size() || to >= state.cards.size())
        return {};
    CollectionUtil::swap(state.cards, from, to);
    update();
    return storeOrder(state.cards, &CardDao::saveOrder);
}
