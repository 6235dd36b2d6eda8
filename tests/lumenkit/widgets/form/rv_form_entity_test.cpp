// The form model without any view: the submit map by kind, finding entries, the radio choice, the
// locked switcher, the stepper rules and the add-number rows.
#include "lumenkit/widgets/form/rv_form_entity.h"
#include "lumenkit/widgets/form/rv_form_util.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Moves the entity into a heap object of its own, so a table row passed here is copied and stays
// unchanged.
std::shared_ptr<RvFormEntity> entry(RvFormEntity e)
{
    return std::make_shared<RvFormEntity>(std::move(e));
}

// Runs one entity per row through the submit map under the key "k". The text kinds differ when
// nothing was submitted: edit falls back to valueForShow, while editMore gives null.
TEST(RvFormSubmit, EachKindPutsItsOwnValue)
{
    struct Row {
        const char* what;
        RvFormEntity entity;
        bool present;
        QVariant expected;
    };
    const std::vector<Row> rows = {
        {"edit: the typed text", {.title = u"目标"_s, .itemType = ItemType::edit, .contentKey = u"k"_s,
                                  .valueForShow = u"12"_s, .valueForSubmit = u"12"_s}, true, u"12"_s},
        {"edit: valueForShow when nothing was submitted", {.title = u"目标"_s, .itemType = ItemType::edit,
                                  .contentKey = u"k"_s, .valueForShow = u"显示"_s}, true, u"显示"_s},
        {"editMore: null stays null", {.title = u"备注"_s, .itemType = ItemType::editMore, .contentKey = u"k"_s},
         true, QVariant()},
        {"select: the stored value", {.title = u"空行"_s, .itemType = ItemType::select, .contentKey = u"k"_s,
                                      .valueForShow = u"段落间空 2 行"_s, .valueForSubmit = u"2"_s}, true, u"2"_s},
        {"radio: null when nothing is chosen", {.title = u"性别"_s, .itemType = ItemType::radio, .contentKey = u"k"_s},
         true, QVariant()},
        {"switcher on: the integer 1", {.title = u"缩进"_s, .itemType = ItemType::switcher, .contentKey = u"k"_s,
                                        .checked = true}, true, 1},
        {"switcher off: the integer 0", {.title = u"缩进"_s, .itemType = ItemType::switcher, .contentKey = u"k"_s},
         true, 0},
        {"addNumber: never submitted", {.title = u"数量"_s, .itemType = ItemType::addNumber, .contentKey = u"k"_s},
         false, QVariant()},
        {"header: never submitted", {.title = u"分组"_s, .itemType = ItemType::header, .contentKey = u"k"_s},
         false, QVariant()},
        {"empty: never submitted", {.title = u""_s, .contentKey = u"k"_s}, false, QVariant()},
        {"no key: never submitted", {.title = u"目标"_s, .itemType = ItemType::edit, .valueForShow = u"1"_s},
         false, QVariant()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const RvFormSubmitMap map = RvFormUtil::getFormSubmitJson({entry(row.entity)});
        // A key that is absent and a key holding null both read back as an empty QVariant, so
        // presence is checked apart from the value.
        EXPECT_EQ(map.contains(u"k"_s), row.present);
        const QVariant value = map.value(u"k"_s);
        EXPECT_EQ(value, row.expected);
        // QVariant compares numeric types by value, so true would equal 1 above. The type check is
        // what fails if the switcher submits a bool.
        if (row.expected.typeId() == QMetaType::Int) {
            EXPECT_EQ(value.typeId(), QMetaType::Int) << "an integer, not a bool or a text";
        }
    }
    EXPECT_TRUE(RvFormUtil::getFormSubmitJson({}).isEmpty());
}

// Clearing the field does not leave the entry without a number: it falls back to 1, and a separate
// flag remembers that the field is empty.
TEST(RvFormSubmit, OnlyNumberGivesAnIntegerAfterTheFieldWasCleared)
{
    auto number = entry({.title = u"份数"_s, .itemType = ItemType::onlyNumber, .contentKey = u"n"_s});
    number->onNumberChanged(u"05"_s);
    EXPECT_EQ(RvFormUtil::getFormSubmitJson({number}).value(u"n"_s), QVariant(5));
    number->onNumberChanged(QString());
    const QVariant value = RvFormUtil::getFormSubmitJson({number}).value(u"n"_s);
    EXPECT_EQ(value.typeId(), QMetaType::Int);
    EXPECT_EQ(value.toInt(), 1);
    // The entry itself stores the text "1"; the conversion to an integer happens while the map is
    // built.
    EXPECT_EQ(number->valueForSubmit, QVariant(u"1"_s));
    EXPECT_TRUE(number->numberFieldCleared());
}

TEST(RvFormSubmit, ALaterEqualKeyReplacesTheValueWhereTheFirstStood)
{
    // The first and third entries share the key "b", with another key between them, so both the
    // position and the value of the survivor can be seen.
    const RvFormEntities form = {
        entry({.title = u"甲"_s, .itemType = ItemType::edit, .contentKey = u"b"_s, .valueForSubmit = u"first"_s}),
        entry({.title = u"乙"_s, .itemType = ItemType::edit, .contentKey = u"a"_s, .valueForSubmit = u"a"_s}),
        entry({.title = u"丙"_s, .itemType = ItemType::switcher, .contentKey = u"b"_s, .checked = true}),
        entry({.title = u"丁"_s, .itemType = ItemType::edit, .contentKey = u"c"_s, .valueForSubmit = u"c"_s}),
    };
    const RvFormSubmitMap map = RvFormUtil::getFormSubmitJson(form);
    EXPECT_EQ(map.keys(), (QStringList{u"b"_s, u"a"_s, u"c"_s})) << "insertion order, not sorted";
    EXPECT_EQ(map.value(u"b"_s), QVariant(1));
}

// Pointers are compared, so the result has to be the very entry in the form and not an equal copy.
// Of the two entries with "item2" the one at index 1 wins.
TEST(RvFormFind, FirstEntryWithTheIdOrNull)
{
    const RvFormEntities form = {
        entry({.title = u"一"_s, .itemId = u"item1"_s}),
        entry({.title = u"二"_s, .itemId = u"item2"_s}),
        entry({.title = u"二again"_s, .itemId = u"item2"_s}),
    };
    EXPECT_EQ(RvFormUtil::findEntityByItemId(form, u"item2"_s), form[1]);
    EXPECT_EQ(RvFormUtil::findEntityByItemId(form, u"item9"_s), nullptr);
    EXPECT_EQ(RvFormUtil::findEntityByItemId({}, u"item1"_s), nullptr);
}

// Pins the defaults that a designated initialiser leaves in place; other tests build on them, such
// as the image limit of 8.
TEST(RvFormModel, AnEntryWithOnlyATitleIsTheSpacer)
{
    RvFormEntity plain{.title = u"标题"_s};
    EXPECT_EQ(plain.itemType, ItemType::empty);
    EXPECT_TRUE(plain.editable);
    EXPECT_EQ(plain.numberValue, 1);
    EXPECT_EQ(plain.maxImageCount, 8);
}

// An entry can be changed before it is shown, so updateWidget has to cope with a null widgetState.
TEST(RvFormModel, UpdateWidgetWithoutAViewDoesNothing)
{
    auto never = entry({.title = u"未显示"_s, .itemType = ItemType::edit});
    never->updateWidget();
    EXPECT_TRUE(never->widgetState.isNull());
}

TEST(RvFormModel, RadioChoiceSetsBothValuesAndReports)
{
    const QList<RadioData> options = {{u"男"_s, u"1"_s}, {u"女"_s, u"2"_s}};
    // Captured by reference in the callback below, so it is declared before the entry that holds
    // the callback.
    std::vector<QString> reported;
    auto radio = entry({.title = u"性别"_s, .itemType = ItemType::radio, .valueForSubmit = u"9"_s, .radioData = options,
                        .onRadioChanged = [&](RvFormEntity& e, const RadioData& d) {
                            // Reading valueForShow here proves the order: the entry is already
                            // updated when the callback runs, so the screen sees the new label.
                            reported.push_back(d.value + u"|"_s + e.valueForShow.value_or(QString()));
                        }});
    for (const RadioData& option : options)
        EXPECT_FALSE(radio->isChosen(option)) << "a value matching no option chooses none";
    radio->chooseRadio(options[1]);
    EXPECT_EQ(radio->valueForSubmit, QVariant(u"2"_s));
    EXPECT_EQ(radio->valueForShow, u"女"_s);
    EXPECT_TRUE(radio->isChosen(options[1]));
    radio->chooseRadio(options[1]); // the chosen one again reports again
    EXPECT_EQ(reported, (std::vector<QString>{u"2|女"_s, u"2|女"_s}));
}

// toggleSwitcher itself checks editable, so the lock holds even without a view in between.
TEST(RvFormModel, ALockedSwitcherKeepsItsValue)
{
    auto open = entry({.title = u"同步章节"_s, .itemType = ItemType::switcher});
    auto locked = entry({.title = u"同步所有文字(默认开启)"_s, .itemType = ItemType::switcher, .editable = false,
                         .checked = true});
    open->toggleSwitcher();
    locked->toggleSwitcher();
    EXPECT_TRUE(open->checked);
    EXPECT_TRUE(locked->checked);
    open->toggleSwitcher();
    EXPECT_FALSE(open->checked);
}

// The stepper's pure rules: the lowest value is 1, and text that is empty or zero counts as 1.
TEST(RvFormStepperRules, TypedTextAndButtons)
{
    struct Row {
        const char* text;
        // A text too large for an int ends at the largest int, 2147483647, instead of wrapping
        // round.
        int value;
    } rows[] = {{"", 1}, {"0", 1}, {"05", 5}, {"1", 1}, {"999999999", 999999999}, {"99999999999", 2147483647}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(RvFormStepper::valueOf(QString::fromLatin1(row.text)), row.value);
    }
    // The plus button may go past nine digits.
    EXPECT_EQ(RvFormStepper::plusText(999999999), u"1000000000"_s);
    EXPECT_EQ(RvFormStepper::decText(1), std::nullopt) << "minus at 1 does nothing";
    EXPECT_EQ(RvFormStepper::decText(2), u"1"_s);
    EXPECT_FALSE(RvFormStepper::decAble(1));
    // The second argument says that the field was cleared: the text is then empty although the
    // value is 1.
    EXPECT_EQ(RvFormStepper::fieldText(1, true), QString());
    EXPECT_EQ(RvFormStepper::fieldText(7, false), u"7"_s);

    // A row of the add-number kind follows the same rule: cleared means quantity 1 with isEmpty
    // set, and the next typed number resets the flag.
    RvFormQtyEntity row;
    row.onValueChanged(QString());
    EXPECT_EQ(row.qty, 1);
    EXPECT_TRUE(row.isEmpty);
    row.onValueChanged(u"3"_s);
    EXPECT_EQ(row.qty, 3);
    EXPECT_FALSE(row.isEmpty);
}

// Rows are identified by object and not by index, so removing one must not shift values between
// the others.
TEST(RvFormModel, AddNumberRowsKeepTheirValuesWhenOthersGo)
{
    auto add = entry({.title = u"数量"_s, .itemType = ItemType::addNumber, .hint = u"选规格"_s, .unit = u"件"_s});
    // The first row takes its quantity from the entry's numberValue, and its hint and unit from
    // the entry too.
    add->numberValue = 2;
    RvFormQtyRows& rows = add->ensureRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->qty, 2);
    EXPECT_EQ(rows[0]->hint, u"选规格"_s);
    EXPECT_EQ(rows[0]->unit, u"件"_s);
    EXPECT_TRUE(rows[0]->removable);
    // The test keeps its own pointers to both rows, so it can still call their onRemove after
    // their places in the list have moved.
    auto second = add->addRow();
    auto third = add->addRow();
    second->onValueChanged(u"8"_s);
    third->onValueChanged(u"9"_s);
    // Takes out the row with 2. The rows with 8 and 9 move from places 1 and 2 to 0 and 1 and keep
    // their quantities.
    rows[0]->onRemove(*rows[0]);
    ASSERT_EQ(add->extraData->size(), 2u);
    EXPECT_EQ((*add->extraData)[0]->qty, 8);
    EXPECT_EQ((*add->extraData)[1]->qty, 9);
    // A row is made when the entry has no list yet; calling again must not add or reset anything.
    add->ensureRows();
    EXPECT_EQ(add->extraData->size(), 2u) << "rows already there are kept";
    second->onRemove(*second);
    third->onRemove(*third);
    EXPECT_TRUE(add->extraData->empty()) << "the last row can go too";
}

} // namespace
