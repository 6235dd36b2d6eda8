/*
 * Tests the message, confirm and custom dialogs and the loading overlay as a user meets them:
 * sizes, buttons, keyboard, clicks outside the card and default texts. Tests open a dialog through
 * RvDialog, fetch it with top<>(), act on it and read the callback log. The order they hold the
 * dialogs to is close first, then the button's callback, then onDismiss, which arrives later from
 * the event loop. That is why a dismissal is awaited with waitUntil, and why processEvents() runs
 * before a check that nothing more happened.
 */
#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include "lumenkit/resources/l10n/rv_intl.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/widgets/bottomSheet/rv_bottom_sheet_manager.h"
#include "lumenkit/widgets/bottomSheet/sheets/rv_action_list_bottom_sheet.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "lumenkit/widgets/view/rv_empty_view.h"

#include <QLineEdit>
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_confirm_dialog.h"
#include "lumenkit/widgets/dialog/rv_custom_dialog.h"
#include "lumenkit/widgets/dialog/rv_msg_dialog.h"
#include "lumenkit/widgets/overlay/rv_loading_overlay.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

class DialogTest : public OverlayFixture {
protected:
    // A click on the dimmed area, left of any card.
    void tapBarrier() { clickAt(QPoint(5, host->height() / 2)); }

    // Callbacks append here as they run, so comparing the whole list catches a wrong order, a
    // missing call and an extra one.
    QStringList events;
};

// Joins the lines with real line breaks, so the text's height follows from the line count and does
// not depend on where a label wraps.
QString longText(int lines)
{
    QStringList parts;
    for (int i = 0; i < lines; ++i)
        parts << QStringLiteral("第%1行").arg(i);
    return parts.join(QLatin1Char('\n'));
}

} // namespace

TEST_F(DialogTest, MessageDialogWidthAndCapFollowTheWindowsOrientation)
{
    // A host wider than tall gets a 500 wide card with messages capped at 350; a host taller than
    // wide gets 450 for both.
    struct {
        const char* name;
        int w, h;
        int cardWidth, cap;
    } cases[] = {{"landscape", 1280, 720, 500, 350}, {"portrait", 600, 800, 450, 450}};
    for (const auto& c : cases) {
        makeHost(c.w, c.h);
        RvDialog::showMsgDialog(longText(60));
        auto* dialog = top<RvMsgDialog>();
        ASSERT_NE(dialog, nullptr) << c.name;
        EXPECT_EQ(dialog->width(), c.cardWidth) << c.name;
        EXPECT_EQ(dialog->messageArea()->height(), c.cap) << c.name;
        // The label inside keeps its full height beyond the cap, which means the text scrolls and
        // is not cut short.
        EXPECT_GT(dialog->messageArea()->widget()->height(), c.cap) << c.name;
        // The card keeps its own size and is centred.
        EXPECT_EQ(dialog->geometry().center().x(), c.w / 2 - (c.cardWidth % 2 == 0 ? 1 : 0)) << c.name;
    }
    saveScreenshot(host.get(), QStringLiteral("dialog-message"));
}

TEST_F(DialogTest, ShortMessageTakesOnlyTheHeightItNeeds)
{
    RvMsgDialogOptions options;
    options.title = QStringLiteral("提示");
    RvDialog::showMsgDialog(QStringLiteral("短消息"), options);
    auto* dialog = top<RvMsgDialog>();
    ASSERT_NE(dialog, nullptr);
    // The cap is only an upper limit: a one-line message must not be stretched towards it.
    EXPECT_LT(dialog->messageArea()->height(), 100);
    auto* button = dialog->buttonWell();
    EXPECT_EQ(button->height(), 48);
    EXPECT_EQ(button->width(), 500);
    EXPECT_EQ(button->findChild<QLabel*>()->text(), QStringLiteral("我知道了"));
}

TEST_F(DialogTest, MessageButtonClosesFirstThenCallsAndDismissComesLater)
{
    RvMsgDialogOptions options;
    // Checks the overlay from inside the callback, since afterwards the dialog is gone either way
    // and the order could no longer be told.
    options.onBtnTap = [this] { events << (overlay->topRoute() ? "tap-while-open" : "tap-after-close"); };
    options.onDismiss = [this] { events << "dismiss"; };
    RvDialog::showMsgDialog(QStringLiteral("好的"), options);
    tap(top<RvMsgDialog>()->buttonWell());
    // Right after the tap only the button's callback has run. The dismissal is still to come, so
    // code in onBtnTap cannot count on onDismiss having happened.
    EXPECT_EQ(events, QStringList{"tap-after-close"});
    ASSERT_TRUE(waitUntil([&] { return events == (QStringList{"tap-after-close", "dismiss"}); })) << "events == (QStringList{\"tap-after-close\", \"dismiss\"})";
}

TEST_F(DialogTest, BarrierOfAMessageDialogHonoursItsFlag)
{
    RvMsgDialogOptions options;
    options.barrierDismissible = false;
    options.onDismiss = [this] { events << "dismiss"; };
    RvDialog::showMsgDialog(QStringLiteral("不能点外面"), options);
    tapBarrier();
    ASSERT_NE(top<RvMsgDialog>(), nullptr);
    // Gives a dismissal queued by the click the chance to show up. Without this turn of the event
    // loop the empty log would prove little.
    QCoreApplication::processEvents();
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(DialogTest, ConfirmCallsBackBeforeDismiss)
{
    RvConfirmDialogOptions options;
    options.onCancel = [this] { events << "cancel"; };
    options.onDismiss = [this] { events << "dismiss"; };
    RvDialog::showConfirmDialog(QStringLiteral("确定删除吗？"), [this] { events << "confirm"; }, options);
    auto* dialog = top<RvConfirmDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->width(), 500);
    EXPECT_EQ(dialog->leftWell()->findChild<QLabel*>()->text(), QStringLiteral("取消"));
    EXPECT_EQ(dialog->rightWell()->findChild<QLabel*>()->text(), QStringLiteral("确认"));
    // The tolerance of 1 allows for a width that does not divide evenly between the two buttons.
    EXPECT_NEAR(dialog->leftWell()->width(), dialog->rightWell()->width(), 1);
    saveScreenshot(host.get(), QStringLiteral("dialog-confirm"));
    tap(dialog->rightWell());
    EXPECT_EQ(overlay->topRoute(), nullptr);
    // The cancel callback is set too, so this exact list also shows that confirming does not
    // trigger it.
    ASSERT_TRUE(waitUntil([&] { return events == (QStringList{"confirm", "dismiss"}); })) << "events == (QStringList{\"confirm\", \"dismiss\"})";
}

TEST_F(DialogTest, ConfirmBarrierAlwaysClosesAndRunsOnlyDismiss)
{
    RvConfirmDialogOptions options;
    options.onCancel = [this] { events << "cancel"; };
    options.onDismiss = [this] { events << "dismiss"; };
    options.dialogWidth = 420;
    RvDialog::showConfirmDialog(QStringLiteral("?"), [this] { events << "confirm"; }, options);
    EXPECT_EQ(top<RvConfirmDialog>()->width(), 420);
    // A click outside is not treated as pressing the left button: onCancel stays silent and only
    // onDismiss reports the closing.
    tapBarrier();
    EXPECT_EQ(overlay->topRoute(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return events == QStringList{"dismiss"}; })) << "events == QStringList{\"dismiss\"}";
}

TEST_F(DialogTest, ConfirmMessageCapIs450InAnyOrientation)
{
    // Eighty lines are far taller than 450, so the height measured is the cap and not the text's
    // own.
    RvDialog::showConfirmDialog(longText(80), [] {});
    EXPECT_EQ(top<RvConfirmDialog>()->messageArea()->height(), 450);
}

TEST_F(DialogTest, CustomDialogWithoutButtonsKeepsItsBottomSpace)
{
    RvCustomDialogOptions options;
    options.isShowLeft = false;
    options.isShowRight = false;
    auto* content = new QWidget;
    content->setFixedSize(200, 100);
    RvDialog::showCustomDialog([content] { return content; }, options);
    auto* dialog = top<RvCustomDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->hasButtonDivider());
    EXPECT_EQ(dialog->leftWell(), nullptr);
    EXPECT_EQ(dialog->rightWell(), nullptr);
    EXPECT_EQ(dialog->width(), 450);
    // With no title and no buttons the card is 36 above the content, the 100 of the content and 38
    // below it, 174 in total. The space below stays even though no button row follows.
    EXPECT_EQ(dialog->height(), 36 + 100 + 38);
    EXPECT_EQ(content->geometry().top(), 36);
    // 200 wide content in a 450 wide card starts at 125 and ends at pixel 324, so QRect's
    // whole-number centre is 224.
    EXPECT_EQ(content->geometry().center().x(), 224);
}

TEST_F(DialogTest, CustomRightButtonMayLeaveTheDialogOpen)
{
    RvCustomDialogOptions options;
    options.title = QStringLiteral("编辑");
    // The right button then only runs its callback. Closing is left to the caller, the left button
    // or the keyboard.
    options.closeWhenTapRight = false;
    options.onRightTap = [this] { events << (overlay->topRoute() ? "right-open" : "right-closed"); };
    options.onDismiss = [this] { events << "dismiss"; };
    RvDialog::showCustomDialog([] { return new QLabel(QStringLiteral("内容")); }, options);
    auto* dialog = top<RvCustomDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->hasButtonDivider());
    EXPECT_EQ(dialog->rightWell()->height(), 44);
    saveScreenshot(host.get(), QStringLiteral("dialog-custom"));
    tap(dialog->rightWell());
    // A dismissal wrongly queued by the right button would reach the log here, before the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(events, QStringList{"right-open"});
    // The left button still closes the dialog, and with no left callback set only the dismissal is
    // added.
    tap(dialog->leftWell());
    ASSERT_TRUE(waitUntil([&] { return events == (QStringList{"right-open", "dismiss"}); })) << "events == (QStringList{\"right-open\", \"dismiss\"})";
}

TEST_F(DialogTest, CustomDialogAnswersEnterAndEscAsItsButtons)
{
    // One row of the keyboard table: which buttons exist and how they close, where the focus is,
    // the key sent, and the expected result. For rows that stay open, the events listed are those
    // before the test closes the dialog itself.
    struct Case {
        const char* what;
        bool showLeft, showRight, barrierDismissible, closeWhenTapRight, fieldHasFocus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QStringList events; // what happened, the dismissal included
        bool staysOpen;
    };
    const Case cases[] = {
        {"Enter confirms", true, true, true, true, false, Qt::Key_Return, {}, {"right", "dismiss"}, false},
        {"keypad Enter confirms", true, true, true, true, false, Qt::Key_Enter, Qt::KeypadModifier,
         {"right", "dismiss"}, false},
        {"Enter in a one-line field confirms", true, true, true, true, true, Qt::Key_Return, {},
         {"right", "dismiss"}, false},
        {"Ctrl+Enter is not Enter", true, true, true, true, false, Qt::Key_Return, Qt::ControlModifier, {}, true},
        {"Enter on a right button that keeps the dialog", true, true, true, false, false, Qt::Key_Return, {},
         {"right"}, true},
        {"Esc cancels", true, true, true, true, false, Qt::Key_Escape, {}, {"dismiss"}, false},
        {"Esc cancels from a field", true, true, true, true, true, Qt::Key_Escape, {}, {"dismiss"}, false},
        {"Esc cancels though outside clicks may not", true, true, false, true, false, Qt::Key_Escape, {},
         {"dismiss"}, false},
        {"no buttons: Esc closes as a click outside would", false, false, true, true, false, Qt::Key_Escape, {},
         {"dismiss"}, false},
        {"no buttons, nor outside clicks: Esc keeps it", false, false, false, true, false, Qt::Key_Escape, {}, {},
         true},
        {"no right button: Enter does nothing", true, false, true, true, false, Qt::Key_Return, {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is shared by the cases in this loop, so it starts empty for each one.
        events.clear();
        RvCustomDialogOptions options;
        options.isShowLeft = c.showLeft;
        options.isShowRight = c.showRight;
        options.barrierDismissible = c.barrierDismissible;
        options.closeWhenTapRight = c.closeWhenTapRight;
        options.onRightTap = [this] { events << "right"; };
        options.onDismiss = [this] { events << "dismiss"; };
        QLineEdit* field = nullptr;
        // The builder stores the field through the captured reference. It has to run before
        // showCustomDialog() returns, because the field may be given the focus just below.
        RvDialog::showCustomDialog([&field] { return field = new QLineEdit; }, options);
        RvModalRoute* route = overlay->topRoute();
        ASSERT_NE(route, nullptr);
        if (c.fieldHasFocus)
            field->setFocus();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // When no field takes the focus, the route itself holds it. That is how keys reach a
        // dialog in which nothing has been clicked.
        EXPECT_EQ(focus, c.fieldHasFocus ? static_cast<QWidget*>(field) : static_cast<QWidget*>(route));
        // The key goes to whichever widget has the focus, so in the field cases it enters at the
        // line edit and must still act on the dialog.
        QTest::keyClick(focus, c.key, c.modifiers);
        if (c.staysOpen) {
            // Lets a late closing or callback happen before the dialog is declared still open.
            QCoreApplication::processEvents();
            EXPECT_EQ(overlay->topRoute(), route);
            EXPECT_EQ(events, c.events);
            // Closes the dialog by hand and waits for its onDismiss, so that neither the route nor
            // a late log entry spills into the next case.
            route->close();
            ASSERT_TRUE(waitUntil([&] { return events == c.events + QStringList{"dismiss"}; })) << "events == c.events + QStringList{\"dismiss\"}";
        } else {
            EXPECT_EQ(overlay->topRoute(), nullptr);
            ASSERT_TRUE(waitUntil([&] { return events == c.events; })) << "events == c.events";
        }
    }
}

TEST_F(DialogTest, CustomDialogExpandsItsContentToTheGivenHeight)
{
    RvCustomDialogOptions options;
    options.height = 400;
    options.expandContent = true;
    options.width = 600;
    QWidget* content = nullptr;
    RvDialog::showCustomDialog([&content] { return content = new QWidget; }, options);
    auto* dialog = top<RvCustomDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->size(), QSize(600, 400));
    // The content gets what the fixed parts leave over: 36 above, 38 below, a divider of 1 and
    // buttons of 44, so 400 - 119 = 281.
    EXPECT_EQ(content->height(), 400 - 36 - 38 - 1 - 44);
}

TEST_F(DialogTest, CustomDialogIsAsTallAsItsWrappedContentAtTheWidthTheContentGets)
{
    // Wrapped text whose height is known only at the width it is laid out at: a label alone and a
    // label inside a padded box, short enough that the label picks a width narrower than the card
    // and long enough to fill it. The card neither cuts the text off nor leaves room below it.
    const QString sentence = QStringLiteral("夜色渐深，窗外的雨还没有停，他把写好的一章又从头读了一遍，删去了几句多余的话。");
    struct Case {
        const char* what;
        int sentences;
        bool boxed;
    };
    const Case cases[] = {
        {"nominal: three sentences, the label alone", 3, false},
        {"nominal: a sentence and a half in a padded box", 1, true},
        {"edge: twelve sentences, wider than the card", 12, false},
        {"edge: twelve sentences in a padded box", 12, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString text = sentence.repeated(c.sentences);
        // Makes the "sentence and a half" case: the count in the table is a whole number, so the
        // half is added here.
        if (c.boxed && c.sentences == 1)
            text += sentence.left(sentence.size() / 2);
        QLabel* label = nullptr;
        RvCustomDialogOptions options;
        options.title = QStringLiteral("温馨提示");
        RvDialog::showCustomDialog(
            [&] {
                label = new QLabel(text);
                label->setWordWrap(true);
                // The cast is needed because a lambda without a declared return type must return
                // the same type from each branch, here QWidget*.
                if (!c.boxed)
                    return static_cast<QWidget*>(label);
                auto* box = new QWidget;
                auto* column = new QVBoxLayout(box);
                column->setContentsMargins(24, 8, 24, 8);
                column->addWidget(label);
                return box;
            },
            options);
        auto* dialog = top<RvCustomDialog>();
        ASSERT_NE(dialog, nullptr);
        QWidget* content = dialog->content();
        // Sizes mean nothing until the layout has run, so the test waits until the label has a
        // real width and then lets pending layout events finish.
        ASSERT_TRUE(waitUntil([&] { return content->isVisible() && label->width() > 0; }));
        QCoreApplication::processEvents();

        EXPECT_EQ(dialog->width(), 450);
        EXPECT_LE(content->width(), 450);
        // heightForWidth() is what the wrapped text needs at its actual width. A smaller height
        // would cut lines off and a larger one would leave a gap.
        EXPECT_EQ(label->height(), label->heightForWidth(label->width())) << "every line shows, no more room";
        EXPECT_EQ(content->height(), content->heightForWidth(content->width()));
        // Nothing below the content but the bottom space and the buttons.
        EXPECT_EQ(dialog->height() - content->geometry().bottom() - 1, 38 + 1 + 44);
        // The point lies one past the button's last pixel row, so a result equal to the dialog's
        // height means the button reaches the bottom edge.
        EXPECT_GE(dialog->rightWell()->mapTo(dialog, QPoint(0, dialog->rightWell()->height())).y(), dialog->height());
        saveScreenshot(host.get(), QStringLiteral("dialog-custom-wrapped-%1%2").arg(c.sentences).arg(c.boxed ? "-boxed" : ""));
        // Closes this dialog before the next case opens its own, so the cases do not pile up on
        // the overlay.
        overlay->topRoute()->close();
        QCoreApplication::processEvents();
    }
}

TEST_F(DialogTest, LoadingTwiceThenCloseOnceLeavesNone)
{
    EXPECT_FALSE(RvDialog::isLoadingShown());
    RvDialog::showLoading();
    ASSERT_NE(overlay->loading(), nullptr);
    EXPECT_TRUE(RvDialog::isLoadingShown());
    EXPECT_EQ(overlay->loading()->message(), QStringLiteral("加载中..."));
    saveScreenshot(host.get(), QStringLiteral("loading"));
    // A second call does not stack another overlay or count up. It takes over with its own
    // message, and a single closeLoading() then ends it.
    RvDialog::showLoading(QStringLiteral("上传中"));
    EXPECT_EQ(overlay->loading()->message(), QStringLiteral("上传中"));
    RvDialog::closeLoading();
    EXPECT_EQ(overlay->loading(), nullptr);
    EXPECT_FALSE(RvDialog::isLoadingShown()) << "at once, before the overlay is deleted";
    // The widget itself is deleted later, so its disappearance from the host is awaited separately
    // from the shown state.
    ASSERT_TRUE(waitUntil([&] { return host->findChildren<RvLoadingOverlay*>().size() == 0; })) << "host->findChildren<RvLoadingOverlay*>().size() == 0";
}

TEST_F(DialogTest, StackedDialogsOnlyTheTopOneIsClickable)
{
    RvMsgDialogOptions options;
    options.onBtnTap = [this] { events << "below"; };
    RvDialog::showMsgDialog(QStringLiteral("下面"), options);
    auto* below = top<RvMsgDialog>();
    RvDialog::showConfirmDialog(QStringLiteral("上面"), [this] { events << "above"; });
    // Aims at the place of the lower dialog's button while the other dialog lies on top and has to
    // take the click.
    clickAt(below->mapTo(host.get(), below->buttonWell()->geometry().center()));
    EXPECT_FALSE(events.contains("below"));
    // The click may close the upper dialog, as it would anywhere outside its card, so the test
    // asks only that a route is left.
    EXPECT_FALSE(overlay->routes().isEmpty());
}

TEST_F(DialogTest, OutsideTextIsShownAsPlainText)
{
    RvMsgDialogOptions options;
    options.title = QStringLiteral("<i>t</i>");
    RvDialog::showMsgDialog(QStringLiteral("<b>粗体</b>"), options);
    // A QLabel left on its automatic format would render <b> as bold. Plain text shows such tags
    // literally, so text from outside cannot change the layout.
    for (auto* label : top<RvMsgDialog>()->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
}

TEST_F(DialogTest, EnglishLibraryStringsGiveTheDefaultTexts)
{
    // This switches the language for the whole process, so the test has to load Chinese again
    // before it ends.
    RvIntl::load(QLocale(QLocale::English, QLocale::UnitedStates));
    RvDialog::showMsgDialog(QStringLiteral("m"));
    EXPECT_EQ(top<RvMsgDialog>()->buttonWell()->findChild<QLabel*>()->text(), QStringLiteral("I see"));
    RvDialog::showConfirmDialog(QStringLiteral("m"), [] {});
    EXPECT_EQ(top<RvConfirmDialog>()->leftWell()->findChild<QLabel*>()->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(top<RvConfirmDialog>()->rightWell()->findChild<QLabel*>()->text(), QStringLiteral("Confirm"));
    RvDialog::showLoading();
    EXPECT_EQ(overlay->loading()->message(), QStringLiteral("Loading ..."));
    RvDialog::closeLoading();
    // Even an empty action list opens a sheet, because its cancel row does not depend on the
    // actions.
    RvBottomSheetManager::showActionList({}, {});
    EXPECT_EQ(top<RvActionListBottomSheet>()->cancelRow()->findChild<QLabel*>()->text(), QStringLiteral("Cancel"));
    // The temporary widget lives until the end of the full expression, long enough for its
    // placeholder to be read.
    EXPECT_EQ(RvTextFiled().lineEdit()->placeholderText(), QStringLiteral("Please Enter"));
    EXPECT_EQ(RvEmptyView().textLabel()->text(), QStringLiteral("No data"));
    RvIntl::load(RvStringZh::locale());
    // A newly created field picks up the reloaded language, which confirms that later tests start
    // from Chinese texts again.
    EXPECT_EQ(RvTextFiled().lineEdit()->placeholderText(), QStringLiteral("请输入"));
}
