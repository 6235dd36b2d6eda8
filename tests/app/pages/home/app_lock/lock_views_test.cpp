/*
 * Drives the app lock's pads and its setting dialog with synthetic mouse and key events, then
 * checks what the widgets show and what the preferences keep. The first two tests use a bare pad
 * with its callbacks. The next four open the dialog through AppLockSetting::show() and reach its
 * pad from the top route of the overlay. The last builds a verifying view directly and moves the
 * fixture's clock. A dialog may close on a later turn, so the tests wait until settingBody() is
 * null before they read the outcome.
 */
#include "app/pages/home/app_lock/app_lock_setting.h"
#include "app/pages/home/app_lock/lock_dialog_view.h"

#include "app/utils/write_sp_util.h"
#include "app/widgets/vn_single_toggle_buttons.h"
#include "app_lock_fixture.h"
#include "lock_input.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/toast_util.h"
#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>

namespace {

class LockViewsTest : public OverlayFixtureOn<AppLockFixture> {
protected:
    // The body of the setting dialog on top, when one is open.
    QWidget* settingBody() const
    {
        // Null when no route is open, and also when another route is on top, such as the notice
        // that follows enabling a lock. A null result therefore means that the setting dialog is
        // not on top, not that the overlay is empty.
        RvModalRoute* route = overlay->topRoute();
        return route ? route->findChild<QWidget*>(QStringLiteral("appLockSetting")) : nullptr;
    }
    template <class View>
    View* settingPad() const
    {
        // The search is by type, so asking for the kind of pad that is not shown gives null. The
        // tests use this to tell which kind the dialog holds.
        QWidget* body = settingBody();
        return body ? body->findChild<View*>() : nullptr;
    }
    // Returns void because the ASSERT macros need it. A fatal failure in here leaves this helper
    // and not the calling test, which runs on.
    static void save(QWidget* widget, const QString& name)
    {
        // A swapped pad is shown and placed on later turns.
        for (int turn = 0; turn < 4; ++turn)
            QCoreApplication::processEvents();
        const QImage shot = widget->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(QStringLiteral("/tmp/pennova_app_lock_%1.png").arg(name)));
    }
    QString lastToast() const
    {
        const auto toast = RvToast::lastToast();
        return toast && toast->entry() ? toast->entry()->text() : QString();
    }
};

TEST_F(LockViewsTest, TheGesturePadFollowsTheMouseAndClearsAfterASecond)
{
    GesturePasswordWidget pad;
    QStringList events;
    QString code;
    pad.onStart = [&] { events << "start"; };
    pad.onReset = [&] { events << "reset"; };
    pad.onComplete = [&](const QList<int>& dots, const QString& drawn) {
        events << "complete";
        code = drawn;
        EXPECT_EQ(GestureTouchRule::codeOf(dots), drawn);
    };
    pad.show();
    // Dot indices become the digits of the code, so the dots 0, 1, 2, 5 give "0125".
    drawGesture(&pad, {0, 1, 2, 5});
    EXPECT_EQ(code, "0125");
    // The reset is reported before the start even for the first drawing, so a handler of onReset
    // cannot take it as the end of an earlier one.
    EXPECT_EQ(events, (QStringList{"reset", "start", "complete"}));
    EXPECT_EQ(pad.rule().points().size(), 4) << "the drawing stays after the mouse is released";

    pad.showError();
    EXPECT_TRUE(pad.isError());
    EXPECT_TRUE(pad.isResetPending());
    // The dots and the error state go together when the pending reset runs; 3000 ms leaves room
    // beyond the one second of the test's name.
    ASSERT_TRUE(waitUntil([&] { return pad.rule().points().isEmpty(); }, 3000));
    EXPECT_FALSE(pad.isError());

    pad.setEnabled(false);
    // Were this drawing taken, onComplete would overwrite code with "3458".
    drawGesture(&pad, {3, 4, 5, 8});
    EXPECT_EQ(code, "0125") << "a disabled pad takes no drawing";
}

TEST_F(LockViewsTest, ThePinFieldTakesAnySixCharactersAndCompletesOnce)
{
    NumberPasswordWidget pin;
    QStringList completed;
    pin.onComplete = [&](const QString& text) { completed << text; };
    pin.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pin));
    pin.field()->setFocus();
    typePin(&pin, "ab1");
    EXPECT_EQ(pin.text(), "ab1") << "letters fill the boxes like digits";
    EXPECT_TRUE(completed.isEmpty());
    // Three boxes are full already: "2", "Z" and "9" fill the rest and complete the code, and "x"
    // is the seventh character.
    typePin(&pin, "2Z9x");
    EXPECT_EQ(completed, QStringList{"ab12Z9"}) << "the sixth character completes, a seventh is not taken";
    EXPECT_FALSE(pin.field()->hasFocus());
    pin.clearAndFocus();
    EXPECT_TRUE(pin.text().isEmpty());
    // The boxes are empty as soon as clearAndFocus() returns, but the focus may come back on a
    // later turn and is waited for.
    ASSERT_TRUE(waitUntil([&] { return pin.field()->hasFocus(); }, 3000));
    pin.setInputAllowed(false);
    // The key events go straight to the field whatever has the focus, so an empty text shows that
    // the field itself refused them.
    typePin(&pin, "123456");
    EXPECT_TRUE(pin.text().isEmpty()) << "while input waits nothing is typed";
}

TEST_F(LockViewsTest, SettingAGestureLockThroughTheDialogStoresItsHashAndSaysItCannotBeShownAgain)
{
    int changed = 0;
    AppLockSetting::show([&] { ++changed; });
    ASSERT_NE(settingBody(), nullptr);
    auto* view = settingPad<GestureDialogView>();
    ASSERT_NE(view, nullptr) << "the gesture pad is the first kind";
    EXPECT_EQ(view->titleLabel()->text(), "设置手势密码");
    save(overlay->topRoute(), "setting_gesture");

    drawGesture(view->pad(), {0, 3, 6, 7, 8});
    EXPECT_EQ(view->messageLabel()->text(), "继续输入第二次手势");
    EXPECT_EQ(view->hintLabel()->text(), "忘记之前的手势？");
    save(overlay->topRoute(), "setting_gesture_second");
    drawGesture(view->pad(), {0, 3, 6, 7});
    EXPECT_EQ(view->messageLabel()->text(), "两次绘制不一致，请重绘");
    EXPECT_EQ(changed, 0);
    // The mismatch kept the first drawing as the one to repeat. Had it been dropped, this third
    // drawing would count as a new first one and the dialog would stay open.
    drawGesture(view->pad(), {0, 3, 6, 7, 8});
    ASSERT_TRUE(waitUntil([&] { return settingBody() == nullptr; }, 3000)) << "the dialog closes";
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(AppLockCode::verify("03678"));
    EXPECT_TRUE(AppLockCode::isHashed(WriteSpUtil::getAppLockPwd()));

    RvModalRoute* told = overlay->topRoute();
    ASSERT_NE(told, nullptr);
    QStringList texts;
    for (QLabel* label : told->findChildren<QLabel*>())
        texts << label->text();
    // The list's contains() needs a label equal to the whole title, while the joined text also
    // finds a phrase inside a longer label.
    EXPECT_TRUE(texts.contains("应用锁已开启"));
    EXPECT_TRUE(texts.join('\n').contains("之后无法查看")) << texts.join('\n').toStdString();
    EXPECT_TRUE(texts.join('\n').contains("无法在程序中找回"));
    save(told, "enabled_notice");
}

TEST_F(LockViewsTest, TheKindChoiceIsStoredAtOnceAndAPinLockIsRemovedByItsCode)
{
    int changed = 0;
    AppLockSetting::show([&] { ++changed; });
    auto* choice = settingBody()->findChild<VnSingleToggleButtons*>();
    ASSERT_NE(choice, nullptr);
    tap(choice->segments().at(1));
    // The kind is stored by the tap itself, before a code has been typed.
    EXPECT_EQ(RvSpUtil::getInt("app_lock_type", 0), 1);
    auto* view = settingPad<NumberDialogView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(settingPad<GestureDialogView>(), nullptr);
    EXPECT_EQ(view->titleLabel()->text(), "设置数字密码");
    save(overlay->topRoute(), "setting_pin");
    typePin(view->pad(), "246810");
    EXPECT_EQ(view->messageLabel()->text(), "请再次输入以确认");
    typePin(view->pad(), "246810");
    ASSERT_TRUE(waitUntil([&] { return settingBody() == nullptr; }, 3000));
    EXPECT_EQ(changed, 1);
    overlay->topRoute()->close();

    // With the lock on the dialog has no kind choice and removes the lock after the code.
    AppLockSetting::show([&] { ++changed; });
    ASSERT_NE(settingBody(), nullptr);
    EXPECT_EQ(settingBody()->findChild<VnSingleToggleButtons*>(), nullptr);
    // The earlier pointer belonged to the dialog that has closed, so the view is looked up again
    // in the new one.
    view = settingPad<NumberDialogView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->titleLabel()->text(), "关闭应用锁");
    typePin(view->pad(), "111111");
    EXPECT_EQ(view->messageLabel()->text(), "密码错误");
    EXPECT_TRUE(view->pad()->text().isEmpty()) << "a wrong code empties the boxes";
    save(overlay->topRoute(), "close_pin_wrong");
    ASSERT_NE(settingBody(), nullptr) << "a wrong code keeps the dialog open";
    typePin(view->pad(), "246810");
    ASSERT_TRUE(waitUntil([&] { return settingBody() == nullptr; }, 3000));
    // One call for enabling and one for removing; the wrong code in between added none.
    EXPECT_EQ(changed, 2);
    EXPECT_FALSE(AppLockCode::isSet());
    EXPECT_EQ(lastToast(), "应用锁已关闭");
}

// Removing the lock may fail to store (the preferences' folder is gone): the lock stays on, in this
// run as at the next start, and the toast says so (ALockThatCouldNotBeRemovedSaysItIsStillOn).
TEST_F(LockViewsTest, ALockThatCouldNotBeRemovedSaysItIsStillOn)
{
    ASSERT_TRUE(AppLockCode::set("246810").ok());
    // Kind 1 is the PIN, so the dialog opens with the number pad that the code above can be typed
    // into.
    ASSERT_TRUE(RvSpUtil::setInt("app_lock_type", 1).ok());
    const QString stored = WriteSpUtil::getAppLockPwd();
    int changed = 0;
    AppLockSetting::show([&] { ++changed; });
    auto* view = settingPad<NumberDialogView>();
    ASSERT_NE(view, nullptr);
    // The folder goes after the code was stored and the dialog opened, so the typed code can still
    // be verified and what fails is storing the removal.
    ASSERT_TRUE(QDir(prefs.path()).removeRecursively());
    typePin(view->pad(), "246810");
    ASSERT_TRUE(waitUntil([&] { return settingBody() == nullptr; }, 3000));
    EXPECT_TRUE(lastToast().startsWith("应用锁仍然开启")) << lastToast().toStdString();
    EXPECT_FALSE(lastToast().contains("应用锁已关闭"));
    EXPECT_TRUE(AppLockCode::isSet()) << "the switch shows the lock on";
    EXPECT_EQ(WriteSpUtil::getAppLockPwd(), stored);
    // The callback runs although the removal failed. Its receiver has to ask AppLockCode::isSet()
    // and cannot assume that the lock has changed.
    EXPECT_EQ(changed, 1);
}

TEST_F(LockViewsTest, ADialogClosedWithoutACodeChangesNothing)
{
    int changed = 0;
    AppLockSetting::show([&] { ++changed; });
    tap(settingBody()->findChild<VnSingleToggleButtons*>()->segments().at(1));
    // A full code typed once still awaits its confirmation, so closing now drops it.
    typePin(settingPad<NumberDialogView>()->pad(), "123456");
    overlay->topRoute()->close();
    ASSERT_TRUE(waitUntil([&] { return settingBody() == nullptr; }, 3000));
    EXPECT_EQ(changed, 0);
    EXPECT_FALSE(AppLockCode::isSet());
    EXPECT_EQ(RvSpUtil::getInt("app_lock_type", 0), 1) << "the kind chosen meanwhile stays stored";
}

TEST_F(LockViewsTest, AfterFiveWrongCodesThePinWaitsWithTheTimeShownInRed)
{
    ASSERT_TRUE(AppLockCode::set("123456").ok());
    NumberDialogView view(LockAction::verifyStart, [] {});
    view.resize(400, 550);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The sixth character submits the code and a wrong one empties the boxes, so each round starts
    // again at the first box: five rounds of six keys.
    for (int i = 0; i < 5; ++i)
        typePin(view.pad(), "000000");
    EXPECT_EQ(view.messageLabel()->text(), "错误次数过多，请在 30 秒后重试");
    EXPECT_TRUE(view.pad()->field()->isReadOnly());
    save(&view, "pin_wait");
    // Moving the clock forward spends the 30 seconds without sleeping. The real 3000 ms below is
    // the time the view has to notice it and unlock the field.
    nowMs += 30000;
    ASSERT_TRUE(waitUntil([&] { return !view.pad()->field()->isReadOnly(); }, 3000)) << "the wait ends by itself";
    EXPECT_EQ(view.messageLabel()->text(), "请输入6位数密码");
}

} // namespace
