/*
 * Drives the controller behind a book's card list and compares the state it shows with the rows in
 * storage. A test stores types and cards, sets bookId, calls refreshData and then acts;
 * state.types and state.cards give the shown side, cardNamed the stored one. The chosen type is
 * remembered per book in RvSpUtil, apart from the state. Some actions run through dialogs taken
 * from the top route, others call the controller directly and check its result. Where
 * context.planningEditor is set, the test editor records what the controller tells it.
 */
#include "app/pages/my_book/book_detail/card_controller.h"

#include "app/pages/my_book/book_detail/card_edit_dialog.h"
#include "app/utils/theme_utils.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/widgets/dialog/rv_confirm_dialog.h"
#include "lumenkit/widgets/dialog/rv_input_dialog.h"
#include "lumenkit/widgets/dialog/rv_reason_dialog.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "planning_tab_fixture.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// Holds two books, so that a choice or a write leaking from one into the other can be seen. The
// controller starts on bookA with nothing loaded: store the rows first, then call refreshData
// before reading its state.
class CardControllerTest : public PlanningTabTest {
protected:
    void SetUp() override
    {
        PlanningTabTest::SetUp();
        bookA = book(u"甲书"_s);
        bookB = book(u"乙书"_s);
        controller = new CardController(editorLookup(), host.get());
        controller->bookId = bookA;
    }

    // Keeps the order of the state, so comparing the result checks the sorting along with the
    // contents.
    QStringList listed() const
    {
        QStringList names;
        for (const CardBox& c : controller->state.cards)
            names << c.name;
        return names;
    }
    QList<qint64> typeIds() const
    {
        QList<qint64> ids;
        for (const CardTypeBox& t : controller->state.types)
            ids << t.id;
        return ids;
    }
    // Replaces the field's text and confirms. It does not wait for the outcome, so a caller
    // expecting a change must do that itself.
    void typeInto(RvInputDialog* dialog, const QString& text)
    {
        dialog->field()->controller()->setText(text);
        tap(dialog->confirmWell());
    }

    qint64 bookA = 0;
    qint64 bookB = 0;
    CardController* controller = nullptr;
};

TEST_F(CardControllerTest, TheChosenTypeIsKeptPerBookAndAStaleChoiceFallsBackToTheFirstType)
{
    const qint64 a1 = type(bookA, u"人物"_s);
    const qint64 a2 = type(bookA, u"地点"_s);
    const qint64 b1 = type(bookB, u"势力"_s);
    card(bookA, a1, u"张三"_s);
    card(bookA, a2, u"青城"_s);
    card(bookB, b1, u"天门"_s);

    // With no choice remembered, loading picks the first type and also stores the pick at once.
    controller->refreshData();
    EXPECT_EQ(controller->state.selectTypeId, a1) << "nothing chosen yet: the first type";
    EXPECT_EQ(RvSpUtil::getInt(CardController::selectKey(bookA)), a1);
    EXPECT_EQ(listed(), QStringList{u"张三"_s});

    controller->selectType(controller->state.types[1]);
    // The key is spelled out here, while the other checks build it with selectKey. This pins the
    // stored format, for example "7_select_card_type_id" for book 7; another format would lose the
    // choices already saved.
    EXPECT_EQ(RvSpUtil::getInt(u"%1_select_card_type_id"_s.arg(bookA)), a2);
    EXPECT_EQ(listed(), QStringList{u"青城"_s});
    EXPECT_TRUE(controller->state.types[1].selected);
    EXPECT_FALSE(controller->state.types[0].selected);

    // Setting bookId loads nothing by itself; the state changes with the refreshData that follows.
    controller->bookId = bookB;
    controller->refreshData();
    EXPECT_EQ(controller->state.selectTypeId, b1);
    EXPECT_EQ(listed(), QStringList{u"天门"_s});

    controller->bookId = bookA;
    controller->refreshData();
    EXPECT_EQ(controller->state.selectTypeId, a2) << "each book keeps its own choice";

    // No type of this book has the id 12345. The refresh must both show the first type and write
    // its id over the stale one.
    must(RvSpUtil::setInt(CardController::selectKey(bookA), 12345));
    controller->refreshData();
    EXPECT_EQ(controller->state.selectTypeId, a1) << "a removed type's id gives way to the first type";
    EXPECT_EQ(RvSpUtil::getInt(CardController::selectKey(bookA)), a1);
}

TEST_F(CardControllerTest, TheFirstTypeAdoptsTheUntypedCardsAndIsChosen)
{
    // Type id 0 marks a card without a type. The card in bookB is there to show that adoption
    // stops at the book's own cards.
    card(bookA, 0, u"旧卡一"_s);
    card(bookA, 0, u"旧卡二"_s);
    card(bookB, 0, u"别书的卡"_s);
    controller->refreshData();
    EXPECT_TRUE(controller->state.types.isEmpty());
    EXPECT_EQ(listed(), (QStringList{u"旧卡一"_s, u"旧卡二"_s})) << "a book without types lists its type-0 cards";

    controller->addCardType();
    auto* dialog = top<RvInputDialog>();
    ASSERT_NE(dialog, nullptr);
    typeInto(dialog, QString());
    EXPECT_EQ(lastToastText(), CardController::kTypeNameEmpty);
    EXPECT_EQ(top<RvInputDialog>(), dialog) << "an empty name keeps the dialog open";
    // Taken after the refused attempt, so the later comparison covers only the creation that
    // succeeds.
    const int stamps = ctx.editStamps;
    typeInto(dialog, u"人物"_s);
    ASSERT_TRUE(waitUntil([&] { return controller->state.types.size() == 1; }));

    const qint64 made = controller->state.types.first().id;
    EXPECT_EQ(controller->state.selectTypeId, made);
    EXPECT_TRUE(controller->state.types.first().selected);
    EXPECT_EQ(listed(), (QStringList{u"旧卡一"_s, u"旧卡二"_s}));
    // The list shows the same two names before and after, so only the stored type id proves that
    // the cards were adopted.
    EXPECT_EQ(cardNamed(bookA, u"旧卡一"_s).typeId, made);
    EXPECT_EQ(cardNamed(bookB, u"别书的卡"_s).typeId, 0) << "another book's cards stay untyped";
    EXPECT_GT(ctx.editStamps, stamps);

    // A second type is added after the first and leaves the choice alone.
    ASSERT_TRUE(controller->createCardType(u"地点"_s, {}).ok());
    ASSERT_EQ(controller->state.types.size(), 2);
    EXPECT_EQ(controller->state.types[1].name, u"地点"_s);
    EXPECT_EQ(controller->state.selectTypeId, made);
}

TEST_F(CardControllerTest, DeletingTypesChoosesTheFirstLeftTrashesTheirCardsAndTellsTheEditor)
{
    context.planningEditor = &editor;
    const qint64 t1 = type(bookA, u"人物"_s);
    const qint64 t2 = type(bookA, u"地点"_s);
    card(bookA, t1, u"张三"_s);
    card(bookA, t2, u"青城"_s);
    controller->refreshData();
    // The second type is made the current one, so that deleting it removes the choice and forces a
    // new one.
    controller->selectType(controller->state.types[1]);

    controller->deleteCardType(controller->state.types[1]);
    auto* confirm = top<RvConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    tap(confirm->rightWell());
    ASSERT_TRUE(waitUntil([&] { return controller->state.types.size() == 1; }));
    EXPECT_EQ(controller->state.selectTypeId, t1);
    EXPECT_EQ(listed(), QStringList{u"张三"_s});
    // Deleting a type does not erase its cards: the row can still be found, with isDelete set to
    // 1.
    EXPECT_EQ(cardNamed(bookA, u"青城"_s).isDelete, 1);
    EXPECT_EQ(editor.cardHighlights, 1) << "the trashed cards' names are no longer highlighted";

    // removeCardType does the work without asking, while deleteCardType above goes through the
    // confirm dialog.
    ASSERT_TRUE(controller->removeCardType(controller->state.types[0]).ok());
    EXPECT_TRUE(controller->state.types.isEmpty());
    EXPECT_TRUE(controller->state.cards.isEmpty());
    EXPECT_EQ(RvSpUtil::getInt(CardController::selectKey(bookA)), t1) << "the removed id stays until a type is added";
    // The remembered id t1 no longer belongs to a type, so the new type takes over the choice.
    // While the remembered type still exists, adding another leaves the choice alone.
    ASSERT_TRUE(controller->createCardType(u"新分类"_s, {}).ok());
    EXPECT_EQ(controller->state.selectTypeId, controller->state.types.first().id);
}

TEST_F(CardControllerTest, ANewCardInABookWithoutTypesAsksForATypeFirst)
{
    controller->refreshData();
    controller->addCard();
    EXPECT_EQ(lastToastText(), CardController::kNoType);
    auto* dialog = top<RvInputDialog>();
    ASSERT_NE(dialog, nullptr) << "the new-type dialog opens instead of the card form";
    // Only the type dialog may be open. A card form here would let a card be made before it has a
    // type to go into.
    EXPECT_EQ(top<VnCardEditDialog>(), nullptr);
}

TEST_F(CardControllerTest, CopyAsText)
{
    struct Case {
        const char* what;
        CardBox card;
        QString text;
    };
    // Aliases and labels are stored with bars between them and come out joined by "、", so "小三|三哥"
    // reads "小三、三哥". Attributes are a JSON array, one indented line for each. Only the alias line
    // disappears when empty; the other headings stay.
    const Case cases[] = {
        {"nominal: every part",
         {.name = u"张三"_s, .remark = u"主角"_s, .labels = u"男|剑客"_s,
          .customAttrs = uR"([{"name":"年龄","value":"18"},{"name":"门派","value":"青城"}])"_s, .aliasName = u"小三|三哥"_s},
         u"名称：张三\n别名：小三、三哥\n备注：主角\n标签：男、剑客\n属性：\n    年龄：18\n    门派：青城\n"_s},
        {"no aliases: no alias line; empty parts still have their lines",
         {.name = u"李四"_s},
         u"名称：李四\n备注：\n标签：\n属性：\n"_s},
        {"robustness: unreadable attributes give no lines",
         {.name = u"王五"_s, .remark = u""_s, .customAttrs = u"{not json"_s, .aliasName = u""_s},
         u"名称：王五\n备注：\n标签：\n属性：\n"_s},
        {"robustness: an attribute whose name is a number spoils them all",
         {.name = u"赵六"_s, .customAttrs = uR"([{"name":1,"value":"x"}])"_s},
         u"名称：赵六\n备注：\n标签：\n属性：\n"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CardController::cardText(c.card), c.text);
    }
    // The clipboard has to hold exactly what cardText gives, so the first case's text serves for
    // both checks.
    controller->copyCardContent(cases[0].card);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), cases[0].text);
    EXPECT_EQ(lastToastText(), CardController::kCopied);
}

TEST_F(CardControllerTest, ATemplateCopyIsStoredOnlyWhenItsFormIsSaved)
{
    const qint64 t1 = type(bookA, u"人物"_s);
    const qint64 original = card(bookA, t1, u"张三"_s, u"主角"_s, u"小三"_s, u"男"_s);
    controller->refreshData();
    const qsizetype before = must(CardDao::getAllCards()).size();

    // Only opens a form filled from the card. Nothing reaches storage until saveCard, which is why
    // the count is taken before this call.
    controller->copyToNew(controller->state.cards.first());
    auto* form = top<VnCardEditDialog>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->nameController()->text().isEmpty());
    EXPECT_TRUE(form->form().aliases.isEmpty()) << "the copy has no aliases";
    EXPECT_EQ(form->form().tags, QStringList{u"男"_s});
    form->close();
    // The first form has to be gone before the second opens, or the check for an empty route would
    // say nothing about the cancel.
    ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
    EXPECT_EQ(must(CardDao::getAllCards()).size(), before) << "cancelling stores nothing";

    controller->copyToNew(controller->state.cards.first());
    form = top<VnCardEditDialog>();
    ASSERT_NE(form, nullptr);
    // The blanks around the name are cut on saving, so the lookup by "李四" below finds the card.
    form->nameController()->setText(u"  李四 "_s);
    form->saveCard();
    ASSERT_TRUE(waitUntil([&] { return controller->state.cards.size() == 2; }));
    const CardBox copy = cardNamed(bookA, u"李四"_s);
    EXPECT_NE(copy.id, original);
    EXPECT_EQ(copy.typeId, t1);
    EXPECT_EQ(copy.remark, u"主角"_s);
    EXPECT_EQ(copy.aliasName, u""_s);
    EXPECT_EQ(cardNamed(bookA, u"张三"_s).aliasName, u"小三"_s) << "the original is untouched";
}

TEST_F(CardControllerTest, SearchCoversEveryTypeMatchesCaseAndDraggingRenumbersOnlyTheFound)
{
    const qint64 t1 = type(bookA, u"人物"_s);
    const qint64 t2 = type(bookA, u"地点"_s);
    // Each of the four cards matches through a different field: name, remark, alias and label. The
    // different spellings Alpha, alpha and Alph separate them by case and length.
    card(bookA, t1, u"Alpha"_s);
    card(bookA, t2, u"城"_s, u"alpha city"_s);
    card(bookA, t2, u"山"_s, QString(), u"Alpha峰"_s);
    card(bookA, t1, u"无关"_s, QString(), QString(), u"Alph"_s);
    controller->refreshData();

    controller->setSearchText(u"Alpha"_s);
    EXPECT_EQ(listed(), (QStringList{u"Alpha"_s, u"山"_s})) << "case-sensitive, over names and aliases of every type";
    controller->setSearchText(u"alpha"_s);
    EXPECT_EQ(listed(), QStringList{u"城"_s}) << "remarks are searched too";
    controller->setSearchText(u"Alph"_s);
    // "Alph" is also the start of "Alpha", so three cards match; "城" has only the lower-case form
    // and stays out.
    EXPECT_EQ(listed(), (QStringList{u"Alpha"_s, u"山"_s, u"无关"_s})) << "and tags";

    const int stamps = ctx.editStamps;
    // A move, not an exchange: the third card goes to the front and the two before it shift down
    // by one, giving 0, 1 and 2.
    ASSERT_TRUE(controller->swapCard(2, 0).ok());
    EXPECT_EQ(listed(), (QStringList{u"无关"_s, u"Alpha"_s, u"山"_s}));
    EXPECT_EQ(ctx.editStamps, stamps + 1) << "all rows in one write";
    for (const auto& [name, index] : {std::pair{u"无关"_s, 0}, {u"Alpha"_s, 1}, {u"山"_s, 2}})
        EXPECT_EQ(cardNamed(bookA, name).sortIndex, index) << name.toStdString();
    // "城" keeps its 0 although "无关" now has 0 too. Sort indexes can therefore repeat within a book
    // after a drag in search results.
    EXPECT_EQ(cardNamed(bookA, u"城"_s).sortIndex, 0) << "cards not found are left alone";
}

TEST_F(CardControllerTest, DraggingTypesRenumbersThemAll)
{
    type(bookA, u"一"_s);
    type(bookA, u"二"_s);
    type(bookA, u"三"_s);
    controller->refreshData();
    // Moving index 0 to 2 turns 一, 二, 三 into 二, 三, 一, and the stored indexes follow the new order.
    ASSERT_TRUE(controller->swapType(0, 2).ok());
    QStringList names;
    // Name and index are joined into one text, such as "二0", so one comparison checks both the
    // order read from storage and the numbers.
    for (const CardTypeBox& t : must(CardTypeDao::getAllCardTypesByBookId(bookA)))
        names << t.name + QString::number(t.sortIndex);
    EXPECT_EQ(names, (QStringList{u"二0"_s, u"三1"_s, u"一2"_s}));
}

TEST_F(CardControllerTest, HighlightMoveAndTrashTellTheEditorAsTheyShould)
{
    context.planningEditor = &editor;
    const qint64 t1 = type(bookA, u"人物"_s);
    const qint64 t2 = type(bookA, u"地点"_s);
    card(bookA, t1, u"张三"_s);
    controller->refreshData();

    struct Case {
        qint64 stored;
        qint64 after;
    };
    // A stored 1 is switched to 0, while both 0 and 2 become 1: the value is not simply reduced or
    // counted on.
    for (const Case c : {Case{1, 0}, Case{0, 1}, Case{2, 1}}) {
        SCOPED_TRACE(c.stored);
        CardBox row = cardNamed(bookA, u"张三"_s);
        row.isHighlight = c.stored;
        // Writes the starting value straight to storage. This does not tell the editor, so the
        // count of 3 below comes from the three highlightCard calls alone.
        must(CardDao::update(row));
        ASSERT_TRUE(controller->highlightCard(row).ok());
        EXPECT_EQ(cardNamed(bookA, u"张三"_s).isHighlight, c.after);
    }
    EXPECT_EQ(editor.cardHighlights, 3);

    // The test moves the clock itself; without this step the new updateTime might equal the old
    // one and the comparison would fail.
    ctx.advanceMillis(1000);
    const CardBox before = cardNamed(bookA, u"张三"_s);
    ASSERT_TRUE(controller->moveCardToType(before, t1).ok());
    const CardBox same = cardNamed(bookA, u"张三"_s);
    EXPECT_EQ(same.typeId, t1);
    EXPECT_GT(same.updateTime, before.updateTime) << "moving to its own type only renews the time";

    controller->moveCardTo(same);
    // Only the opening of the choice dialog is checked. The move itself is made by the direct call
    // that follows.
    auto* choice = top<RvReasonDialog>();
    ASSERT_NE(choice, nullptr);
    ASSERT_TRUE(controller->moveCardToType(same, t2).ok());
    // The tab still shows t1 and its only card has moved to t2, so the list is empty. The next
    // step selects t2 to find the card again.
    EXPECT_TRUE(controller->state.cards.isEmpty());

    controller->selectType(controller->state.types[1]);
    controller->deleteCard(controller->state.cards.first());
    auto* confirm = top<RvConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    tap(confirm->rightWell());
    ASSERT_TRUE(waitUntil([&] { return controller->state.cards.isEmpty(); }));
    EXPECT_EQ(cardNamed(bookA, u"张三"_s).isDelete, 1);
    // One more than the 3 counted before: trashing the card tells the editor, the two moves did
    // not.
    EXPECT_EQ(editor.cardHighlights, 4);
}

// Another device's merge between the tab's reading and the author's drag, tick or move: only what
// the author changed is written, on the cards as stored then, and a card that went to the recycle
// bin meanwhile stays there.
TEST_F(CardControllerTest, AMergeBetweenTabOpenAndADragTickOrMoveKeepsTheMergedCardAndATrashedOneStaysTrashed)
{
    const qint64 t1 = type(bookA, u"人物"_s);
    const qint64 t2 = type(bookA, u"地点"_s);
    card(bookA, t1, u"张三"_s);
    card(bookA, t1, u"李四"_s);
    card(bookA, t1, u"王五"_s);
    controller->refreshData();
    // Copies of the cards as the tab read them. They are passed in later on purpose, after storage
    // has moved on.
    const QList<CardBox> shown = controller->state.cards;
    ASSERT_EQ(listed(), (QStringList{u"张三"_s, u"李四"_s, u"王五"_s}));
    // Changes the row directly in the box with a later updateTime and goes around the controller,
    // so the state in the tab stays as it was read.
    const auto merge = [this](const QString& name, const std::function<void(CardBox&)>& change) {
        CardBox row = cardNamed(bookA, name);
        change(row);
        row.updateTime += 1;
        must(dao::box<CardBox>().put(row));
    };
    merge(u"张三"_s, [](CardBox& c) { c.remark = u"合并来的"_s; });
    merge(u"王五"_s, [](CardBox& c) { c.isDelete = 1; });

    // Drags "王五", which is already in the recycle bin. The shown order becomes 王五, 张三, 李四, so 李四
    // gets index 2 even though the trashed row itself is not brought back.
    ASSERT_TRUE(controller->swapCard(2, 0).ok());
    EXPECT_EQ(cardNamed(bookA, u"张三"_s).remark, u"合并来的"_s) << "drag";
    EXPECT_EQ(cardNamed(bookA, u"李四"_s).sortIndex, 2);
    EXPECT_EQ(cardNamed(bookA, u"王五"_s).isDelete, 1);

    ASSERT_TRUE(controller->highlightCard(shown[0]).ok());
    // The call on the trashed card still reports ok: the row is skipped, which does not count as
    // an error.
    ASSERT_TRUE(controller->highlightCard(shown[2]).ok());
    EXPECT_EQ(cardNamed(bookA, u"张三"_s).isHighlight, 0);
    EXPECT_EQ(cardNamed(bookA, u"张三"_s).remark, u"合并来的"_s) << "名称高亮显示";
    EXPECT_EQ(cardNamed(bookA, u"王五"_s).isHighlight, 1) << "a trashed card is not written";

    // shown[0] still carries the highlight from before the tick and the remark from before the
    // merge. Writing that whole copy back would undo both, so only the type may change on the
    // stored row.
    ASSERT_TRUE(controller->moveCardToType(shown[0], t2).ok());
    ASSERT_TRUE(controller->moveCardToType(shown[2], t2).ok());
    const CardBox moved = cardNamed(bookA, u"张三"_s);
    EXPECT_EQ(moved.typeId, t2);
    EXPECT_EQ(moved.remark, u"合并来的"_s) << "移动到分类";
    EXPECT_EQ(moved.isHighlight, 0) << "the tick stored since is kept";
    EXPECT_EQ(cardNamed(bookA, u"王五"_s).typeId, t1);
    EXPECT_EQ(cardNamed(bookA, u"王五"_s).isDelete, 1);
}

// The form opened outside the tab (a relation graph's "查看卡片" passes no callback) still refreshes
// the open tab (the editor's highlights listen for themselves); it writes its own fields on the
// card as stored then.
TEST_F(CardControllerTest, ACardSavedFromAnywhereRefreshesTheOpenTab)
{
    const qint64 t1 = type(bookA, u"人物"_s);
    card(bookA, t1, u"张三"_s);
    controller->refreshData();

    // No onSaveOk is given, so the refresh of the tab cannot come from the caller's callback.
    CardEditArgs args;
    args.bookId = bookA;
    args.card = controller->state.cards.first();
    args.typeId = t1;
    VnCardEditDialog::show(u"查看卡片"_s, args);
    auto* form = top<VnCardEditDialog>();
    ASSERT_NE(form, nullptr);
    CardBox meanwhile = cardNamed(bookA, u"张三"_s);
    // The form opened with the earlier index, so finding 7 after the save shows that the stored
    // row was read again before writing.
    meanwhile.sortIndex = 7;
    meanwhile.updateTime += 1;
    must(dao::box<CardBox>().put(meanwhile));
    form->nameController()->setText(u"张三丰"_s);
    form->saveCard();
    // Checked without waiting: the tab's list has to be current as soon as saveCard returns.
    EXPECT_EQ(listed(), QStringList{u"张三丰"_s}) << "the open tab shows the saved card";
    EXPECT_EQ(cardNamed(bookA, u"张三丰"_s).sortIndex, 7) << "the form's old copy is not written back";
}

TEST_F(CardControllerTest, ACardTrashedWhileItsFormIsOpenIsNotWrittenAndTheFormSaysSo)
{
    const qint64 t1 = type(bookA, u"人物"_s);
    card(bookA, t1, u"张三"_s);
    controller->refreshData();
    controller->editCard(controller->state.cards.first());
    auto* form = top<VnCardEditDialog>();
    ASSERT_NE(form, nullptr);
    // Trashes the card behind the open form, which goes on holding the copy it was opened with.
    must(CardDao::deleteCard(cardNamed(bookA, u"张三"_s)));
    form->nameController()->setText(u"改名"_s);
    form->saveCard();
    EXPECT_EQ(lastToastText(), CardDao::kCardGone);
    EXPECT_EQ(top<VnCardEditDialog>(), form) << "the form stays open with what was typed";
    // Finding the card under its old name also shows that the typed "改名" was not stored.
    EXPECT_EQ(cardNamed(bookA, u"张三"_s).isDelete, 1);
    form->close();
}

TEST_F(CardControllerTest, EditingGoesThroughAnOpenEditorAndOtherwiseOpensTheForm)
{
    const qint64 t1 = type(bookA, u"人物"_s);
    card(bookA, t1, u"张三"_s);
    controller->refreshData();

    controller->editCard(controller->state.cards.first());
    auto* form = top<VnCardEditDialog>();
    ASSERT_NE(form, nullptr);
    form->close();
    ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));

    // Until here no editor was set and editCard opened the form itself. With one set, the same
    // call passes the card's id on and opens no route.
    context.planningEditor = &editor;
    controller->editCard(controller->state.cards.first());
    EXPECT_EQ(editor.editedCards, QList<qint64>{controller->state.cards.first().id});
    EXPECT_EQ(overlay->topRoute(), nullptr) << "the editor opens its own form";
}

TEST_F(CardControllerTest, ABookIdOfZeroLoadsNothing)
{
    type(bookA, u"人物"_s);
    controller->bookId = 0;
    controller->refreshData();
    EXPECT_TRUE(controller->state.types.isEmpty());
    // Loading has to stop before the step that remembers a choice, or a key for book 0 would be
    // left in the preferences.
    EXPECT_FALSE(RvSpUtil::contains(CardController::selectKey(0)));
}

} // namespace
