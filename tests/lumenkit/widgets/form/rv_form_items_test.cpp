// The form item views driven offscreen: the renderer, the rebuild protocol, typing into text rows,
// choosing, toggling and stepping, and a picture of a form holding every kind.
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/utils/text_input_format_utils.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/button/rv_switch_button.h"
#include "lumenkit/widgets/form/rv_add_number_item_view.h"
#include "lumenkit/widgets/form/rv_check_box_item_view.h"
#include "lumenkit/widgets/form/rv_custom_item_view.h"
#include "lumenkit/widgets/form/rv_edit_item_view.h"
#include "lumenkit/widgets/form/rv_edit_more_view.h"
#include "lumenkit/widgets/form/rv_form_label.h"
#include "lumenkit/widgets/form/rv_form_stepper_view.h"
#include "lumenkit/widgets/form/rv_form_util.h"
#include "lumenkit/widgets/form/rv_header_item_view.h"
#include "lumenkit/widgets/form/rv_image_box_item_view.h"
#include "lumenkit/widgets/form/rv_number_item_view.h"
#include "lumenkit/widgets/form/rv_only_number_item_view.h"
#include "lumenkit/widgets/form/rv_radio_item_view.h"
#include "lumenkit/widgets/form/rv_select_item_view.h"
#include "lumenkit/widgets/form/rv_switcher_item_view.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "lumenkit/widgets/view/rv_divider.h"
#include "support/wait_until.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Gives each test a visible, active window with an empty column. Tests put views into it with
// show, drive them with real events through clickAt or QTest, and then compare the widgets with
// the entry behind them.
class FormItemsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        column = new QVBoxLayout(window.get());
        // Without margins or spacing the row views fill the column edge to edge.
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        window->resize(500, 300);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        // A widget gets the keyboard focus only in an active window, and many tests type or check
        // hasFocus. The assertion stops the test here instead of letting those checks fail for
        // another reason.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    std::shared_ptr<RvFormEntity> entry(RvFormEntity e) { return std::make_shared<RvFormEntity>(std::move(e)); }

    // Renders the entry the way a screen does, through RvFormUtil, and hands the view to the
    // column, whose window then owns it. Naming the concrete view type also checks that the
    // renderer chose it; the default suits callers that just need the row on screen.
    template <class View = QWidget>
    View* show(const std::shared_ptr<RvFormEntity>& entity)
    {
        QWidget* view = RvFormUtil::renderFormWidget(entity);
        column->addWidget(view);
        // Applies the layout at once, so that sizes and visibility are settled when the caller
        // reads them.
        window->layout()->activate();
        QCoreApplication::processEvents();
        auto* typed = qobject_cast<View*>(view);
        EXPECT_NE(typed, nullptr);
        return typed;
    }

    // Clicks through the window, as a pointer does: widgets that let the pointer through are skipped.
    void clickAt(QWidget* widget, QPoint pos = {})
    {
        // Rows shown anew are laid out first.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // A null point stands for the centre. QPoint(0, 0) is null as well, so the exact top left
        // corner cannot be asked for.
        const QPoint local = pos.isNull() ? widget->rect().center() : pos;
        const QPoint inWindow = widget->mapTo(window.get(), local);
        // The event goes to the native window and not to the widget, so Qt itself finds the
        // receiver under the pointer. This lets a test see whether a child such as the switch
        // passes a click on to its row.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, inWindow);
        QCoreApplication::processEvents();
    }

    // Owns the column and the views added to it, so the raw pointers that show returns stay valid
    // until the fixture is destroyed, unless a test deletes a view itself.
    std::unique_ptr<QWidget> window;
    QVBoxLayout* column = nullptr;
};

// Compares class names from the meta object, so each view class needs its own Q_OBJECT; without it
// the name of the base class would come back.
TEST_F(FormItemsTest, RendererGivesOneViewPerKind)
{
    struct Row {
        ItemType type;
        const char* className;
    } rows[] = {
        {ItemType::edit, "RvEditItemView"},         {ItemType::editMore, "RvEditMoreView"},
        {ItemType::select, "RvSelectItemView"},     {ItemType::radio, "RvRadioItemView"},
        {ItemType::checkBox, "RvCheckBoxItemView"}, {ItemType::addNumber, "RvAddNumberItemView"},
        {ItemType::onlyNumber, "RvOnlyNumberItemView"}, {ItemType::switcher, "RvSwitcherItemView"},
        {ItemType::header, "RvHeaderItemView"},     {ItemType::imageBox, "RvImageBoxItemView"},
        {ItemType::empty, "RvEmptyItemView"},       {ItemType::custom, "RvCustomItemView"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.className);
        // The view has no parent yet, so the test has to delete it.
        std::unique_ptr<QWidget> view(RvFormUtil::renderFormWidget(entry({.title = u"标题"_s, .itemType = row.type})));
        EXPECT_STREQ(view->metaObject()->className(), row.className);
    }
    // Each spacer is a widget of its own: one widget has one parent.
    auto spacer = entry({.title = u"只有标题"_s});
    // The same entry is passed twice on purpose: a shared widget would be moved from one place in
    // the layout to the other.
    const QList<QWidget*> views = RvFormUtil::renderFormWidgetList({spacer, spacer});
    ASSERT_EQ(views.size(), 2);
    EXPECT_NE(views[0], views[1]);
    EXPECT_EQ(views[0]->height(), 8);
    EXPECT_TRUE(views[0]->findChildren<RvFormLabel*>().isEmpty()) << "no title";
    // The list holds plain pointers to widgets without a parent, so the caller frees them.
    qDeleteAll(views);
    EXPECT_TRUE(RvFormUtil::renderFormWidgetList({}).isEmpty());
}

// An entry remembers one view, the one shown last. With two views of the same entry the refresh
// reaches the second, and the first keeps its old text.
TEST_F(FormItemsTest, UpdateWidgetReachesTheLastViewAndNothingOnceItIsGone)
{
    auto select = entry({.title = u"空行"_s, .itemType = ItemType::select});
    auto* first = show<RvSelectItemView>(select);
    auto* second = show<RvSelectItemView>(select);
    select->valueForShow = u"段落间无空行"_s;
    select->updateWidget();
    EXPECT_EQ(second->valueLabel()->fullText(), u"段落间无空行"_s);
    EXPECT_EQ(first->valueLabel()->fullText(), u"请选择"_s);
    // Deleting the registered view clears widgetState; it does not fall back to the first view,
    // which still exists.
    delete second;
    EXPECT_TRUE(select->widgetState.isNull());
    select->updateWidget(); // the view is gone: nothing happens
    // The header does not register, so updateWidget leaves its view alone.
    auto header = entry({.title = u"同步账号设置"_s, .itemType = ItemType::header});
    show(header);
    EXPECT_TRUE(header->widgetState.isNull());
}

// Follows one edit row through typing, a refresh without changes, a change of mode and the loss of
// its unit. Typing writes to the entry at once, while changes made to the entry reach the view
// through updateWidget.
TEST_F(FormItemsTest, EditRowWritesEachEditAndFollowsTheScreen)
{
    std::vector<QString> taps;
    auto edit = entry({.title = u"目标"_s, .itemType = ItemType::edit, .contentKey = u"target"_s,
                       .hint = u"请输入字数"_s, .unit = u"字"_s,
                       .onTap = [&](RvFormEntity& e) { taps.push_back(e.title); }});
    auto* view = show<RvEditItemView>(edit);
    QLineEdit* line = view->field()->lineEdit();
    EXPECT_TRUE(view->unitLabel()->isVisible());
    EXPECT_EQ(view->unitLabel()->fullText(), u"字"_s);
    EXPECT_EQ(line->placeholderText(), u"请输入字数"_s);
    // The mask drops the vertical flags, which would otherwise make the comparison fail.
    EXPECT_EQ(line->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    line->setFocus();
    QTest::keyClicks(line, u"2000"_s);
    EXPECT_EQ(edit->valueForShow, u"2000"_s);
    EXPECT_EQ(edit->valueForSubmit, QVariant(u"2000"_s));
    EXPECT_EQ(RvFormUtil::getFormSubmitJson({edit}).value(u"target"_s), QVariant(u"2000"_s));

    // A refresh with the same text keeps the caret where the user put it.
    line->setCursorPosition(2);
    edit->updateWidget();
    // The same line edit must survive a refresh that changes nothing, since a new one would lose
    // the caret and the focus.
    EXPECT_EQ(view->field()->lineEdit(), line);
    EXPECT_EQ(line->cursorPosition(), 2);

    // The screen switches the mode: new hint, unit and filters, value cleared.
    edit->hint = u"1 ～ 360"_s;
    edit->unit = u"分钟"_s;
    edit->inputFormatters = TextInputFormatUtils::integer();
    // Both values are cleared together; the shown text and the submitted value are separate fields
    // of the entry.
    edit->valueForShow.reset();
    edit->valueForSubmit = QVariant();
    edit->updateWidget();
    // A refresh can make the field anew, so the line edit is fetched again and the earlier pointer
    // is no longer used.
    QLineEdit* fresh = view->field()->lineEdit();
    EXPECT_TRUE(fresh->text().isEmpty());
    EXPECT_EQ(fresh->placeholderText(), u"1 ～ 360"_s);
    EXPECT_EQ(view->unitLabel()->fullText(), u"分钟"_s);
    fresh->setFocus();
    // The integer filter drops the letter and keeps the digits on both sides, so "3a0" arrives as
    // "30" in the field and in the entry.
    QTest::keyClicks(fresh, u"3a0"_s);
    EXPECT_EQ(fresh->text(), u"30"_s);
    EXPECT_EQ(edit->valueForSubmit, QVariant(u"30"_s));

    // Without a unit there is no room kept for it.
    edit->unit.reset();
    edit->updateWidget();
    EXPECT_FALSE(view->unitLabel()->isVisible());

    // A tap on the row reports, and leaves the focus where it is.
    clickAt(view->titleLabel());
    EXPECT_EQ(taps, std::vector<QString>{u"目标"_s});
    EXPECT_TRUE(fresh->hasFocus());
}

// The length limit has to hold for single keys and for a text that arrives in one piece, and the
// entry must store what the field kept, not what was offered.
TEST_F(FormItemsTest, EditRowLimitsAndLocks)
{
    struct Row {
        const char* what;
        RvFormEntity entity;
        QString typed;
        bool pasted; // one edit, rather than one key at a time
        QString kept;
    };
    // The limit counts characters and not UTF-16 units: each emoji takes two units, so with a
    // limit of 2 the field keeps two of them, four units long.
    const std::vector<Row> rows = {
        {"six characters at most", {.title = u"名"_s, .itemType = ItemType::edit, .maxCharCount = 6},
         u"abcdefgh"_s, false, u"abcdef"_s},
        {"a pasted text is cut to six", {.title = u"名"_s, .itemType = ItemType::edit, .maxCharCount = 6},
         u"一二三四五六七八"_s, true, u"一二三四五六"_s},
        {"a surrogate pair is never cut", {.title = u"名"_s, .itemType = ItemType::edit, .maxCharCount = 2},
         u"😀😀😀"_s, true, u"😀😀"_s},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto edit = entry(row.entity);
        auto* view = show<RvEditItemView>(edit);
        view->field()->lineEdit()->setFocus();
        // insert delivers the whole text as one change, as pasting does, so the cut happens in one
        // go rather than by refusing the last keys.
        if (row.pasted)
            view->field()->lineEdit()->insert(row.typed);
        else
            QTest::keyClicks(view->field()->lineEdit(), row.typed);
        EXPECT_EQ(view->field()->lineEdit()->text(), row.kept);
        EXPECT_EQ(edit->valueForShow, row.kept);
    }

    int taps = 0;
    // A value and a hint are both given, so the test can see that the lock keeps the text and
    // hides the hint.
    auto locked = entry({.title = u"密码"_s, .itemType = ItemType::edit, .valueForShow = u"abc"_s, .hint = u"提示"_s,
                         .editable = false, .onTap = [&](RvFormEntity&) { ++taps; }});
    auto* view = show<RvEditItemView>(locked);
    QLineEdit* line = view->field()->lineEdit();
    EXPECT_EQ(line->text(), u"abc"_s);
    EXPECT_FALSE(line->isEnabled());
    EXPECT_EQ(view->field()->hintColor(), QColor(Qt::transparent)) << "a locked field shows no hint";
    clickAt(line);
    EXPECT_EQ(taps, 1) << "a click on the locked field reaches the row";
    EXPECT_FALSE(line->hasFocus());
}

TEST_F(FormItemsTest, MaskedEditRowKeepsWhatIsTypedButShowsDots)
{
    auto edit = entry({.title = u"密码"_s, .itemType = ItemType::edit, .maxCharCount = 6, .obscureText = true});
    auto* view = show<RvEditItemView>(edit);
    QLineEdit* line = view->field()->lineEdit();
    EXPECT_EQ(line->echoMode(), QLineEdit::Password);
    line->setFocus();
    // Seven keys against a limit of six: the mask affects the display, while the entry gets the
    // first six digits as typed.
    QTest::keyClicks(line, u"1234567"_s);
    EXPECT_EQ(edit->valueForShow, u"123456"_s);
    // A changed hint makes the row build its field again, and the new one has to take over the
    // masking.
    edit->hint = u"6位数密码"_s;
    edit->updateWidget();
    EXPECT_EQ(view->field()->lineEdit()->echoMode(), QLineEdit::Password) << "a field made again stays masked";
    auto plain = entry({.title = u"名"_s, .itemType = ItemType::edit});
    EXPECT_EQ(show<RvEditItemView>(plain)->field()->lineEdit()->echoMode(), QLineEdit::Normal);
}

// The space right of the title depends on the kind and on whether there is a title: 10 in general,
// 40 for radio, 0 for an edit row with an empty title. A margin given in the entry applies even
// then.
TEST_F(FormItemsTest, TitleSpaceFollowsTheTitle)
{
    struct Row {
        const char* what;
        RvFormEntity entity;
        int rightSpace;
    };
    const std::vector<Row> rows = {
        {"edit with a title", {.title = u"目标"_s, .itemType = ItemType::edit}, 10},
        {"edit without a title", {.title = u""_s, .itemType = ItemType::edit}, 0},
        {"edit without a title, space given", {.title = u""_s, .itemType = ItemType::edit, .titleRightMargin = 6}, 6},
        {"radio with a title", {.title = u"模式"_s, .itemType = ItemType::radio}, 40},
        {"switcher", {.title = u"缩进"_s, .itemType = ItemType::switcher}, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The cast to the shared row base is enough here, as the title block belongs to it and the
        // kinds differ.
        auto* view = show<RvFormRowView>(entry(row.entity));
        QWidget* titleBlock = view->titleLabel()->parentWidget();
        EXPECT_EQ(titleBlock->layout()->contentsMargins().right(), row.rightSpace);
    }
}

// Until a value is set, the row shows a grey prompt; the colour has to change together with the
// text.
TEST_F(FormItemsTest, SelectRowTurnsFromGreyToTheContentColour)
{
    int taps = 0;
    auto select = entry({.title = u"段落间空行"_s, .itemType = ItemType::select,
                         .onTap = [&](RvFormEntity& e) {
                             // The callback plays the part of a screen: it stores the label to
                             // show and the value to submit, then asks for the refresh. Without
                             // updateWidget the label would keep its old text.
                             ++taps;
                             e.valueForShow = u"段落间空 2 行"_s;
                             e.valueForSubmit = u"2"_s;
                             e.updateWidget();
                         }});
    auto* view = show<RvSelectItemView>(select);
    EXPECT_EQ(view->valueLabel()->fullText(), u"请选择"_s);
    EXPECT_EQ(view->valueLabel()->color(), QColor(0xFFBFBFBF));
    EXPECT_TRUE(view->arrowBox()->isVisible());
    clickAt(view->titleLabel());
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(view->valueLabel()->fullText(), u"段落间空 2 行"_s);
    EXPECT_EQ(view->valueLabel()->color(), QColor(0xFF595959));

    // One line of the title sizes the arrow box; a line break makes it two lines high.
    const int oneLine = view->arrowBox()->height();
    select->title = u"第一行\n第二行"_s;
    select->updateWidget();
    // Comparing with one and a half times the old height avoids a fixed pixel count: if one line
    // gives 20, the box must be higher than 30.
    EXPECT_GT(view->arrowBox()->height(), oneLine * 3 / 2);

    // A locked select row has no arrow and still reports taps.
    auto locked = entry({.title = u"类型"_s, .itemType = ItemType::select, .hint = u"选一个"_s, .editable = false,
                         .onTap = [&](RvFormEntity&) { ++taps; }});
    auto* lockedView = show<RvSelectItemView>(locked);
    EXPECT_FALSE(lockedView->arrowBox()->isVisible());
    EXPECT_EQ(lockedView->valueLabel()->fullText(), u"选一个"_s);
    clickAt(lockedView->titleLabel());
    EXPECT_EQ(taps, 2);
}

// Covers a click, a key and the locked form of the row. A stored value that matches no option
// chooses nothing and is not an error.
TEST_F(FormItemsTest, RadioRowChoosesAndShowsTheChoice)
{
    const QList<RadioData> options = {{u"全部"_s, u"0"_s}, {u"男"_s, u"1"_s}, {u"女"_s, u"2"_s}};
    auto radio = entry({.title = u"性别"_s, .itemType = ItemType::radio, .valueForSubmit = u"7"_s, .radioData = options});
    auto* view = show<RvRadioItemView>(radio);
    ASSERT_EQ(view->optionIcons().size(), 3);
    for (RvRadioIcon* icon : view->optionIcons())
        EXPECT_FALSE(icon->isChosen()) << "a value matching no option";
    // The third option is women with value "2", so both the submitted value and the label can be
    // told from the other options.
    clickAt(view->optionWells()[2]);
    EXPECT_EQ(radio->valueForSubmit, QVariant(u"2"_s));
    EXPECT_EQ(radio->valueForShow, u"女"_s);
    // The icons are fetched and counted again after the choice, because the row may have rebuilt
    // them and the earlier pointers may be gone.
    ASSERT_EQ(view->optionIcons().size(), 3);
    EXPECT_TRUE(view->optionIcons()[2]->isChosen());
    EXPECT_FALSE(view->optionIcons()[0]->isChosen());

    // Left moves the choice along, for a keyboard user.
    view->setFocus();
    // From index 2 the key moves to index 1, whose value is "1". The row needs the focus first to
    // receive it.
    QTest::keyClick(view, Qt::Key_Left);
    EXPECT_EQ(radio->valueForSubmit, QVariant(u"1"_s));

    struct Locked {
        const char* what;
        QVariant value;
        QString shown; // empty: nothing shown
    } rows[] = {{"the chosen label", u"1"_s, u"男"_s}, {"nothing when none matches", u"9"_s, QString()}};
    for (const Locked& row : rows) {
        SCOPED_TRACE(row.what);
        auto locked = entry({.title = u"性别"_s, .itemType = ItemType::radio, .valueForSubmit = row.value,
                             .editable = false, .radioData = options});
        auto* lockedView = show<RvRadioItemView>(locked);
        EXPECT_TRUE(lockedView->optionWells().isEmpty());
        // A locked row has no options to press, just the chosen label. When nothing matches,
        // chosenLabel gives null, which is compared here as an empty text.
        EXPECT_EQ(lockedView->chosenLabel() ? lockedView->chosenLabel()->fullText() : QString(), row.shown);
    }
}

// Twelve options do not fit a window 500 wide, so the strip has to scroll, and it must begin with
// the last option in sight.
TEST_F(FormItemsTest, RadioOptionsThatDoNotFitStartAtTheRightEnd)
{
    QList<RadioData> many;
    for (int i = 0; i < 12; ++i)
        many.append({u"选项%1"_s.arg(i), QString::number(i)});
    auto radio = entry({.title = u"很多"_s, .itemType = ItemType::radio, .radioData = many});
    auto* view = show<RvRadioItemView>(radio);
    QScrollBar* bar = view->strip()->horizontalScrollBar();
    // The scroll range is known only after the strip has been laid out, so the test waits for it.
    // With a maximum of 0 the next check would pass without proving anything.
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 0; }, 2000));
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_FALSE(view->strip()->horizontalScrollBar()->isVisible());
}

// One tap must toggle once, wherever on the row it lands, and the entry and the switch have to
// agree afterwards.
TEST_F(FormItemsTest, SwitcherRowToggles)
{
    auto open = entry({.title = u"段首缩进 2 格"_s, .itemType = ItemType::switcher, .checked = true});
    auto* view = show<RvSwitcherItemView>(open);
    EXPECT_TRUE(view->switchButton()->value());
    clickAt(view->switchButton()); // the switch itself: the row toggles
    // If the switch and the row both acted on the click, the value would be back at true here.
    EXPECT_FALSE(open->checked);
    EXPECT_FALSE(view->switchButton()->value());
    clickAt(view->titleLabel());
    clickAt(view->titleLabel());
    // The value goes from false to true and back; a lost second tap would leave it true.
    EXPECT_FALSE(open->checked) << "two quick taps leave it as it was";
    view->setFocus();
    // Space toggles the row from the keyboard, once the row has the focus.
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_TRUE(open->checked);

    auto locked = entry({.title = u"同步所有文字(默认开启)"_s, .itemType = ItemType::switcher, .editable = false,
                         .checked = true});
    auto* lockedView = show<RvSwitcherItemView>(locked);
    // The click lands on the switch itself, so this also shows that the knob does not move on its
    // own while the entry refuses.
    clickAt(lockedView->switchButton());
    EXPECT_TRUE(locked->checked);
    EXPECT_TRUE(lockedView->switchButton()->value());
}

// Typed text is corrected as it comes in, and the field, the entry and the submit map are compared
// after each case. The buttons follow their own limits, tested below the table.
TEST_F(FormItemsTest, OnlyNumberStepperRules)
{
    struct Row {
        const char* what;
        QString typed;
        bool pasted; // one edit, rather than one key at a time
        QString fieldShows;
        int value;
    } rows[] = {
        {"a pasted leading zero goes", u"05"_s, true, u"5"_s, 5},
        {"zero becomes one at once", u"0"_s, false, u"1"_s, 1},
        {"letters never arrive", u"a2b"_s, false, u"2"_s, 2},
        {"a tenth digit is refused", u"1234567890"_s, false, u"123456789"_s, 123456789},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto number = entry({.title = u"份数"_s, .itemType = ItemType::onlyNumber, .contentKey = u"n"_s});
        auto* view = show<RvOnlyNumberItemView>(number);
        QLineEdit* line = view->stepper()->field()->lineEdit();
        line->setFocus();
        // The field starts with "1", so it is emptied first; otherwise typing "2" would give "12".
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
        if (row.pasted)
            line->insert(row.typed);
        else
            QTest::keyClicks(line, row.typed);
        EXPECT_EQ(line->text(), row.fieldShows);
        EXPECT_EQ(number->numberValue, row.value);
        EXPECT_EQ(RvFormUtil::getFormSubmitJson({number}).value(u"n"_s), QVariant(row.value));
    }

    auto number = entry({.title = u"份数"_s, .itemType = ItemType::onlyNumber, .contentKey = u"n"_s});
    auto* view = show<RvOnlyNumberItemView>(number);
    QLineEdit* line = view->stepper()->field()->lineEdit();
    EXPECT_EQ(line->text(), u"1"_s);
    // The minus image follows the value: disabled at 1, normal as soon as plus has made it 2.
    EXPECT_EQ(view->stepper()->minusImage(), u"assets/images/common/ic_reduce_disabled.png"_s);
    clickAt(view->stepper()->minusButton());
    EXPECT_EQ(number->numberValue, 1) << "minus at 1 does nothing";
    clickAt(view->stepper()->plusButton());
    EXPECT_EQ(line->text(), u"2"_s);
    EXPECT_EQ(view->stepper()->minusImage(), u"assets/images/common/ic_reduce_normal.png"_s);
    // Cleared: empty with its placeholder, the value 1 submitted.
    line->setFocus();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Backspace);
    EXPECT_TRUE(line->text().isEmpty());
    EXPECT_EQ(line->placeholderText(), u"1"_s);
    EXPECT_EQ(number->numberValue, 1);
    EXPECT_EQ(number->valueForSubmit, QVariant(u"1"_s));
    EXPECT_EQ(RvFormUtil::getFormSubmitJson({number}).value(u"n"_s), QVariant(1));
    // The number and its text are set together, as the entry keeps them in separate fields, and
    // the refresh brings the view up to date.
    number->numberValue = 999999999;
    number->valueForShow = u"999999999"_s;
    number->updateWidget();
    clickAt(view->stepper()->plusButton());
    // The limit of nine digits applies to typing; the button still adds one and gives a number of
    // ten digits.
    EXPECT_EQ(number->numberValue, 1000000000);

    // The lock disables the text field alone, so the plus button takes the starting value 1 to 2.
    auto locked = entry({.title = u"份数"_s, .itemType = ItemType::onlyNumber, .editable = false});
    auto* lockedView = show<RvOnlyNumberItemView>(locked);
    EXPECT_FALSE(lockedView->stepper()->field()->lineEdit()->isEnabled());
    clickAt(lockedView->stepper()->plusButton());
    EXPECT_EQ(locked->numberValue, 2) << "the buttons work on a locked row";
}

// The rows live in the entry and the view mirrors them, so counts and quantities have to match
// after adding, stepping and deleting.
TEST_F(FormItemsTest, AddNumberRowsCountAndKeepTheirValues)
{
    auto add = entry({.title = u"商品"_s, .itemType = ItemType::addNumber, .unit = u"件"_s});
    auto* view = show<RvAddNumberItemView>(add);
    // Showing an entry without rows creates the first one, so the list is never empty at the
    // start.
    ASSERT_EQ(view->rowViews().size(), 1);
    EXPECT_EQ(view->countLabel()->fullText(), u"共1条"_s);
    EXPECT_EQ(view->rowViews()[0]->stepper()->field()->lineEdit()->text(), u"1"_s);
    EXPECT_EQ(view->rowViews()[0]->stepper()->minusImage(), u"assets/images/common/ic_reduce_disabled.png"_s);

    clickAt(view->addButton());
    clickAt(view->addButton());
    ASSERT_EQ(view->rowViews().size(), 3);
    // The three rows now stand at 1, 2 and 3. Different quantities show which rows are left after
    // the first is deleted.
    clickAt(view->rowViews()[1]->stepper()->plusButton());
    clickAt(view->rowViews()[2]->stepper()->plusButton());
    clickAt(view->rowViews()[2]->stepper()->plusButton());
    clickAt(view->rowViews()[0]->deleteButton());
    // The row may leave the view after the click has been handled, so the test waits for the count
    // instead of reading it straight away.
    ASSERT_TRUE(waitUntil([&] { return view->rowViews().size() == 2; }, 2000));
    EXPECT_EQ(view->countLabel()->fullText(), u"共2条"_s);
    EXPECT_EQ(view->rowViews()[0]->stepper()->field()->lineEdit()->text(), u"2"_s);
    EXPECT_EQ(view->rowViews()[1]->stepper()->field()->lineEdit()->text(), u"3"_s);
    EXPECT_FALSE(RvFormUtil::getFormSubmitJson({add}).contains(u"k"_s));

    // The same entry shown again keeps its rows.
    auto* again = show<RvAddNumberItemView>(add);
    // Two and not one: the second view takes over the rows stored in the entry instead of starting
    // again.
    EXPECT_EQ(again->rowViews().size(), 2);
}

TEST_F(FormItemsTest, HeaderCustomAndImageBox)
{
    // The header keeps its grey under a theme without a row background, whatever the entry says.
    ASSERT_FALSE(RvThemeManager::getFormConfig().value_or(RvFormThemeConfig{}).backgroundColor);
    // The red background is there to be ignored; a header that used the entry's colour would fail
    // both checks below.
    auto header = entry({.title = u"同步账号设置"_s, .itemType = ItemType::header, .backgroundColor = QColor(Qt::red)});
    auto* headerView = show<RvHeaderItemView>(header);
    EXPECT_EQ(RvHeaderItemView::background(), QColor(0xFFF4F4F4));
    // Reads a painted pixel near the corner, clear of the title text, so it proves what is drawn
    // and not just what background() returns.
    EXPECT_EQ(headerView->grab().toImage().pixelColor(2, 2), QColor(0xFFF4F4F4));
    EXPECT_EQ(headerView->titleLabel()->color(), QColor(0xFF595959));

    // A custom row reports each tap once and takes the focus from a text field.
    auto edit = entry({.title = u"名称"_s, .itemType = ItemType::edit});
    auto* editView = show<RvEditItemView>(edit);
    int taps = 0;
    auto custom = entry({.title = u"自定义"_s, .itemType = ItemType::custom, .onTap = [&](RvFormEntity&) { ++taps; }});
    auto* customView = show<RvCustomItemView>(custom);
    // The field must hold the focus first, otherwise the later check that it lost it would pass
    // without a reason.
    editView->field()->lineEdit()->setFocus();
    ASSERT_TRUE(editView->field()->lineEdit()->hasFocus());
    clickAt(customView->titleLabel());
    EXPECT_EQ(taps, 1);
    // This differs from the edit row, where a tap on the title leaves the focus in the field.
    EXPECT_FALSE(editView->field()->lineEdit()->hasFocus());

    auto images = entry({.title = u"图片"_s, .itemType = ItemType::imageBox});
    auto* imageView = show<RvImageBoxItemView>(images);
    EXPECT_EQ(imageView->counterLabel()->fullText(), u"0/8"_s);
    // The default limit is 8. A new limit shows up in the counter after updateWidget, with the
    // number of images still 0.
    images->maxImageCount = 3;
    images->updateWidget();
    EXPECT_EQ(imageView->counterLabel()->fullText(), u"0/3"_s);
}

// Titles and values may come from users. Under Qt's automatic text format this markup would be
// drawn as bold text without its tags, so both labels must be set to plain text.
TEST_F(FormItemsTest, TitlesAndValuesAreShownAsPlainText)
{
    const QString markup = u"<b>粗</b>"_s;
    auto select = entry({.title = markup, .itemType = ItemType::select, .valueForShow = markup});
    auto* view = show<RvSelectItemView>(select);
    EXPECT_EQ(view->titleLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(view->valueLabel()->textFormat(), Qt::PlainText);
}

} // namespace
