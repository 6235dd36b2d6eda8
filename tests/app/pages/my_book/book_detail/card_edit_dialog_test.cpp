/*
 * Fills, edits and saves the card form and compares it with the stored row. A form is opened
 * either empty for a type or on an existing card; tests change its fields through the text
 * controllers, the form() data or the small input dialogs, and then call saveCard. On success the
 * row is written, onSaveOk runs and the form closes; on refusal a toast appears and the form
 * stays. Tags and aliases are lists in the form but bar-separated text in storage.
 */
#include "app/pages/my_book/book_detail/card_edit_dialog.h"

#include "app/utils/theme_utils.h"
#include "app/widgets/color_input.h"
#include "app/widgets/vn_two_edit_dialog.h"
#include "lumenkit/widgets/dialog/rv_input_dialog.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "planning_tab_fixture.h"

namespace {

class CardEditDialogTest : public PlanningTabTest {
protected:
    void SetUp() override
    {
        PlanningTabTest::SetUp();
        bookId = book(u"书"_s);
        typeId = type(bookId, u"人物"_s);
    }

    VnCardEditDialog* openNew()
    {
        CardEditArgs args;
        args.bookId = bookId;
        args.typeId = typeId;
        // Counts the successful saves, so a refused save shows as 0 and a repeated callback as
        // more than 1.
        args.onSaveOk = [this] { ++saved; };
        return VnCardEditDialog::show(u"新建卡片"_s, std::move(args));
    }
    // Book and type are not set in the arguments, because the card brings its own; a saved card is
    // still found under them.
    VnCardEditDialog* openOn(const CardBox& card)
    {
        CardEditArgs args;
        args.card = card;
        args.onSaveOk = [this] { ++saved; };
        return VnCardEditDialog::show(VnCardEditDialog::kEditTitle, std::move(args));
    }
    QList<CardBox> cards() { return must(CardDao::getAllCardsByTypeId(bookId, typeId)); }

    qint64 bookId = 0;
    qint64 typeId = 0;
    int saved = 0;
};

TEST_F(CardEditDialogTest, ANewCardIsStoredTrimmedWithTheAccentColourAndItsLists)
{
    VnCardEditDialog* form = openNew();
    ASSERT_NE(form, nullptr);
    form->nameController()->setText(u"  张三  "_s);
    form->remarkController()->setText(u"\n主角 "_s);
    // The lists are set directly in the form's data, without the chip dialogs. The blanks around
    // "小三" are deliberate: name and remark are trimmed, list entries are not.
    form->form().aliases = {u" 小三 "_s, u"三哥"_s};
    form->form().tags = {u"男"_s};
    form->saveCard();
    ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
    EXPECT_EQ(saved, 1);
    const QList<CardBox> stored = cards();
    ASSERT_EQ(stored.size(), 1);
    const CardBox& card = stored.first();
    EXPECT_EQ(card.name, u"张三"_s);
    EXPECT_EQ(card.remark, u"主角"_s);
    EXPECT_EQ(card.aliasName, u" 小三 |三哥"_s) << "aliases keep their blanks";
    EXPECT_EQ(card.labels, u"男"_s);
    EXPECT_EQ(card.customAttrs, u""_s) << "no attributes is the empty text";
    EXPECT_EQ(card.colorString, ColorCode::format(ThemeUtils::getLightColor()));
    // Both sides are cut to 32 bits, so the sign or width in which the colour number is stored
    // does not matter.
    EXPECT_EQ(quint32(card.colorValue), quint32(ThemeUtils::getLightColor()));
    EXPECT_EQ(card.bookId, bookId);
    EXPECT_EQ(card.typeId, typeId);
    EXPECT_EQ(card.isHighlight, 0);
}

TEST_F(CardEditDialogTest, AnEmptyNameIsRefusedAndTheFormStays)
{
    for (const QString& name : {u""_s, u"   "_s, u"\n\t"_s}) {
        SCOPED_TRACE(name.toStdString());
        // The first round opens the form. A refusal leaves it open, so the later rounds go on with
        // the same one.
        VnCardEditDialog* form = top<VnCardEditDialog>() ? top<VnCardEditDialog>() : openNew();
        form->nameController()->setText(name);
        form->saveCard();
        EXPECT_EQ(lastToastText(), CardEditForm::kNameEmpty);
        EXPECT_EQ(top<VnCardEditDialog>(), form);
        EXPECT_TRUE(cards().isEmpty());
        EXPECT_EQ(saved, 0);
    }
}

TEST_F(CardEditDialogTest, AStoredCardFillsTheFormAndSavingReplacesUnreadableAttributes)
{
    CardBox card;
    card.name = u"李四"_s;
    card.labels = u"甲|乙|甲"_s;
    card.aliasName = u"a|b"_s;
    // Valid JSON with one element that is no attribute and one without a value, so the form has to
    // pick out what it can read.
    card.customAttrs = u"[1, {\"name\": \"身高\"}]"_s;
    card.isHighlight = 1;
    card.bookId = bookId;
    card.typeId = typeId;
    card.id = ctx.nanoTime();
    // The card is not in storage yet; update puts it there under the id set above, and the save
    // has to keep that id.
    must(CardDao::update(card));

    VnCardEditDialog* form = openOn(card);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->nameController()->text(), u"李四"_s);
    EXPECT_EQ(form->form().tags, (QStringList{u"甲"_s, u"乙"_s, u"甲"_s}));
    EXPECT_EQ(form->form().aliases, (QStringList{u"a"_s, u"b"_s}));
    ASSERT_EQ(form->form().attrs.size(), 1) << "a number element is skipped, a name-only object reads";
    EXPECT_EQ(form->form().attrs.first(), (CardAttrEntity{u"身高"_s, u""_s}));
    EXPECT_TRUE(form->form().highlight);
    EXPECT_EQ(form->form().colorText, ColorCode::format(ThemeUtils::getLightColor()))
        << "a card without colour takes the accent colour of the moment";

    // Two equal tags: editing the third chip (the second "甲") changes the first one.
    form->editEntry(false, 2);
    auto* input = top<RvInputDialog>();
    ASSERT_NE(input, nullptr);
    input->field()->controller()->setText(QString());
    tap(input->confirmWell());
    EXPECT_EQ(lastToastText(), u"请输入标签"_s);
    ASSERT_EQ(top<RvInputDialog>(), input) << "an empty tag keeps its dialog open";
    input->field()->controller()->setText(u"丙|丁"_s);
    tap(input->confirmWell());
    ASSERT_TRUE(waitUntil([&] { return form->form().tags.first() == u"丙|丁"_s; }));
    // The new text stays one tag while the form is open, although it contains the bar that
    // separates tags in storage.
    EXPECT_EQ(form->form().tags, (QStringList{u"丙|丁"_s, u"乙"_s, u"甲"_s}));

    form->form().attrs = {{u"年龄"_s, u"18"_s}};
    ASSERT_TRUE(waitUntil([&] { return top<VnCardEditDialog>() == form; }));
    form->saveCard();
    ASSERT_TRUE(waitUntil([&] { return saved == 1; }));
    const CardBox stored = cards().first();
    EXPECT_EQ(stored.id, card.id);
    EXPECT_EQ(stored.customAttrs, uR"([{"name":"年龄","value":"18"}])"_s);
    EXPECT_EQ(stored.labels, u"丙|丁|乙|甲"_s);
    const CardBox reread = cards().first();
    // A form object of its own, filled without a dialog. The three tags were joined to "丙|丁|乙|甲",
    // and splitting that at the bars gives four.
    CardEditForm again;
    again.fill(reread);
    EXPECT_EQ(again.tags, (QStringList{u"丙"_s, u"丁"_s, u"乙"_s, u"甲"_s})) << "a bar splits a tag on the next read";
}

TEST_F(CardEditDialogTest, AttributesAliasesAndTagsThroughTheirDialogs)
{
    VnCardEditDialog* form = openNew();
    ASSERT_NE(form, nullptr);
    tap(static_cast<QWidget*>(form->addAttrButton()));
    auto* pair = top<VnTwoEditDialog>();
    ASSERT_NE(pair, nullptr);
    // Only the name is typed. The value stays empty and is stored as "" rather than being refused.
    pair->firstController()->setText(u"武器"_s);
    pair->confirm();
    ASSERT_TRUE(waitUntil([&] { return top<VnCardEditDialog>() == form; }));
    ASSERT_EQ(form->form().attrs.size(), 1);
    EXPECT_EQ(form->form().attrs.first(), (CardAttrEntity{u"武器"_s, u""_s})) << "empty texts are accepted";

    // The flag picks the list: true is for aliases, as the toast below shows, and false for tags.
    form->addEntry(true);
    auto* input = top<RvInputDialog>();
    ASSERT_NE(input, nullptr);
    tap(input->confirmWell());
    EXPECT_EQ(lastToastText(), u"请输入别名"_s);
    input->field()->controller()->setText(u" 老三"_s);
    tap(input->confirmWell());
    ASSERT_TRUE(waitUntil([&] { return form->form().aliases == QStringList{u" 老三"_s}; }));
    // Calls the chip's remove handler directly. The entry goes at once, without a confirm dialog.
    form->aliasChips()->onRemove(0);
    EXPECT_TRUE(form->form().aliases.isEmpty());

    form->nameController()->setText(u"王五"_s);
    form->form().highlight = true;
    form->saveCard();
    ASSERT_TRUE(waitUntil([&] { return saved == 1; }));
    EXPECT_EQ(cards().first().customAttrs, uR"([{"name":"武器","value":""}])"_s);
    EXPECT_EQ(cards().first().isHighlight, 1);
}

TEST_F(CardEditDialogTest, ScreenshotOfTheForm)
{
    CardBox card;
    card.id = ctx.nanoTime();
    card.name = u"林青山"_s;
    card.remark = u"青城派大弟子，性情温和，剑法出众。"_s;
    card.labels = u"主角|剑客|青城派"_s;
    card.aliasName = u"青山|林大侠"_s;
    card.customAttrs = uR"([{"name":"年龄","value":"二十二"},{"name":"兵器","value":"松纹古剑"}])"_s;
    // A fixed colour keeps the picture independent of the accent colour, which a card without one
    // would take.
    card.colorString = u"#FFE60026"_s;
    card.isHighlight = 1;
    VnCardEditDialog* form = openOn(card);
    ASSERT_NE(form, nullptr);
    // Lets the event loop run for a moment, so that the form is laid out and painted before it is
    // grabbed.
    QTest::qWait(50);
    host->grab().save(u"/tmp/cards_card_form.png"_s);
    saveScreenshot(host.get(), u"card_form"_s);
    // The pictures are there to be looked at; the test itself only requires that the form has a
    // plausible height.
    EXPECT_GT(form->height(), 300);
}

} // namespace
