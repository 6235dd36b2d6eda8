// The in-application backends of the desktop services on a real (offscreen) window.
#include "platform/desktop/in_app_hot_key_service.h"
#include "support/wait_until.h"
#include "platform/desktop/in_app_keyboard_listener.h"
#include "platform/desktop/key_label.h"
#include "platform/desktop/qt_window_control.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

using namespace platform::desktop;

// Gives each test a window that is really on screen, so a native handle exists. The window belongs
// to the fixture, so the services and controls a test creates in its body are gone before it is. A
// failed wait in SetUp keeps the test body from running.
class ShownWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(300, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Valid after SetUp, since a widget has no window handle before it gets a native window. Keys
    // sent to this handle enter at the window and are passed on to the widget by Qt, as real input
    // is.
    QWindow* handle() { return window.windowHandle(); }
    QWidget window;
};

using InAppHotKeyServiceTest = ShownWindow;

TEST_F(InAppHotKeyServiceTest, CallsKeyDownAndKeyUpOnceForTheRegisteredCombination)
{
    InAppHotKeyService service;
    int downs = 0, ups = 0;
    ASSERT_TRUE(service.registerHotKey({"boss", Qt::Key_H, Qt::ControlModifier, HotKeyScope::System},
                                       [&] { ++downs; }, [&] { ++ups; }).ok());

    QTest::keyPress(handle(), Qt::Key_H, Qt::ControlModifier);
    QTest::keyPress(handle(), Qt::Key_H, Qt::ControlModifier, -1);  // held: the system repeats
    QTest::keyRelease(handle(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);

    QTest::keyClick(handle(), Qt::Key_H);  // without Control
    QTest::keyClick(handle(), Qt::Key_J, Qt::ControlModifier);
    // One modifier too many is a different combination: the match is exact, not "at least
    // Control".
    QTest::keyClick(handle(), Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(downs, 1);
}

TEST_F(InAppHotKeyServiceTest, UnregisteredAndReplacedKeysNoLongerFire)
{
    InAppHotKeyService service;
    int first = 0, second = 0;
    ASSERT_TRUE(service.registerHotKey({"k", Qt::Key_H, Qt::ControlModifier}, [&] { ++first; }).ok());
    // The same identifier with another key takes the place of the first registration, so Control+H
    // falls silent and first stays 0.
    ASSERT_TRUE(service.registerHotKey({"k", Qt::Key_K, Qt::ControlModifier}, [&] { ++second; }).ok());
    QTest::keyClick(handle(), Qt::Key_H, Qt::ControlModifier);
    QTest::keyClick(handle(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    service.unregisterAll();
    EXPECT_FALSE(service.isRegistered("k"));
    QTest::keyClick(handle(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(second, 1);
}

TEST_F(InAppHotKeyServiceTest, AHandlerMayUnregisterItsOwnKey)
{
    InAppHotKeyService service;
    int downs = 0;
    // The registration goes away while its own handler is being called, so the service has to bear
    // its table changing during dispatch. The release of the first click and the whole second
    // click then find nothing registered, which leaves downs at 1.
    ASSERT_TRUE(service.registerHotKey({"once", Qt::Key_H, Qt::ControlModifier}, [&] {
        ++downs;
        service.unregister("once");
    }).ok());
    QTest::keyClick(handle(), Qt::Key_H, Qt::ControlModifier);
    QTest::keyClick(handle(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(downs, 1);
}

TEST(InAppHotKeyServiceValidation, RefusesAKeyWithoutIdentifierOrKey)
{
    // No window is needed, because both keys are refused at registration and no key event is
    // involved.
    InAppHotKeyService service;
    EXPECT_FALSE(service.registerHotKey({"", Qt::Key_H, Qt::ControlModifier}, [] {}).ok());
    EXPECT_FALSE(service.registerHotKey({"x", Qt::Key_unknown, Qt::ControlModifier}, [] {}).ok());
}

using InAppKeyboardListenerTest = ShownWindow;

TEST_F(InAppKeyboardListenerTest, ReportsEachKeyOnceWithItsLabel)
{
    InAppKeyboardListener listener;
    std::vector<KeyboardEvent> events;
    listener.setCallback([&](const KeyboardEvent& e) { events.push_back(e); });
    ASSERT_TRUE(listener.initialize());

    QTest::keyClick(handle(), Qt::Key_A, Qt::NoModifier);
    QTest::keyClick(handle(), Qt::Key_Space);
    // Two clicks make four events in the order down, up, down, up. The count is asserted first
    // because the indexes below would otherwise run past the end.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_TRUE(events[0].keyDown);
    EXPECT_EQ(events[0].label, "A");
    EXPECT_FALSE(events[1].keyDown);
    EXPECT_EQ(events[2].label, "Space");
}

TEST(KeyLabel, NamesKeysAsTheTypingSoundsExpect)
{
    struct Row {
        int key;
        QString text;
        QString label;
    };
    // Return and Enter share one label, and the letter comes out in upper case although its text
    // is "a". Keys whose text is a blank or a control character must give a word instead.
    const Row rows[] = {
        {Qt::Key_A, "a", "A"},
        {Qt::Key_7, "7", "7"},
        {Qt::Key_Space, " ", "Space"},
        {Qt::Key_Return, "\r", "Enter"},
        {Qt::Key_Enter, "\r", "Enter"},
        {Qt::Key_Backspace, "\b", "Backspace"},
        {Qt::Key_Comma, ",", ","},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label.toStdString());
        EXPECT_EQ(keyLabel(row.key, row.text), row.label);
    }
}

using QtWindowControlTest = ShownWindow;

TEST_F(QtWindowControlTest, PreventCloseTurnsACloseIntoARequestAndDestroyStillCloses)
{
    QtWindowControl control(&window);
    QSignalSpy requests(&control, &WindowControl::closeRequested);
    control.setPreventClose(true);
    // With closing prevented, this ends in one closeRequested signal and leaves the decision to
    // whoever listens.
    control.close();
    EXPECT_EQ(requests.count(), 1);
    EXPECT_TRUE(window.isVisible());

    // Goes past the prevention, which is still on, and asks nobody: the count stays at 1 while the
    // window disappears.
    control.destroy();
    EXPECT_EQ(requests.count(), 1);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(QtWindowControlTest, NotMinimisableRefusesMinimisingAndUndoesOneByTheSystem)
{
    QtWindowControl control(&window);
    control.setMinimizable(false);
    EXPECT_FALSE(control.isMinimizable());
    control.minimize();
    EXPECT_FALSE(window.isMinimized());

    // A minimise the window system does by itself (Win+D, the taskbar).
    window.setWindowState(window.windowState() | Qt::WindowMinimized);
    // The system's minimise does take effect at first. Undoing it may need a further turn of the
    // event loop, so the result is waited for.
    ASSERT_TRUE(waitUntil([&] { return !window.isMinimized(); })) << "the minimise is undone";

    // The refusal must not outlast the setting: the same call that did nothing above has to work
    // now.
    control.setMinimizable(true);
    control.minimize();
    EXPECT_TRUE(window.isMinimized());
}

TEST_F(QtWindowControlTest, ResizableAgainGivesBackTheLimitsFromBefore)
{
    QtWindowControl control(&window);
    window.setMinimumSize(200, 150);
    // Fixing the size means setting minimum and maximum both to the current size, so the limits
    // set before must be remembered meanwhile.
    control.setResizable(false);
    EXPECT_EQ(window.minimumSize(), window.size());
    EXPECT_EQ(window.maximumSize(), window.size());
    // By now the limits are the fixed size itself. Were they saved again, the next call would give
    // back 300 x 200 instead of 200 x 150.
    control.setResizable(false);
    control.setResizable(true);
    EXPECT_EQ(window.minimumSize(), QSize(200, 150)) << "a second call keeps the first limits";
    // QWIDGETSIZE_MAX is Qt's value for a widget without a maximum, which is what the window
    // started with.
    EXPECT_EQ(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

TEST_F(QtWindowControlTest, ReportsResizes)
{
    QtWindowControl control(&window);
    QSignalSpy resized(&control, &WindowControl::resized);
    control.setSize(QSize(700, 450));
    ASSERT_TRUE(waitUntil([&] { return !resized.isEmpty(); })) << "!resized.isEmpty()";
    // The last report is the one that counts, as intermediate sizes may be signalled before it.
    EXPECT_EQ(resized.last().at(0).toSize(), QSize(700, 450));
    EXPECT_EQ(control.size(), QSize(700, 450));
}

TEST(QtWindowControlOptions, AppliesTheOptionsThenCallsReadyOnALaterTurn)
{
    QWidget window;
    QtWindowControl control(&window);
    bool ready = false;
    WindowOptions options;
    options.size = QSize(900, 500);
    options.center = true;
    options.minimumSize = QSize(640, 400);
    options.title = "Pennova";
    options.titleBarHidden = true;
    // The options are in place when this call returns, but the callback waits for the event loop.
    // That is why ready must still be false on the next line, while title, sizes and flags can be
    // checked without waiting.
    control.waitUntilReadyToShow(options, [&] { ready = true; });
    EXPECT_FALSE(ready);
    EXPECT_EQ(window.windowTitle(), "Pennova");
    EXPECT_EQ(window.minimumSize(), QSize(640, 400));
    EXPECT_EQ(window.size(), QSize(900, 500));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    ASSERT_TRUE(waitUntil([&] { return ready; })) << "ready";
}

} // namespace
