/*
 * Checks how a QKeyEvent becomes RawKeyData, and that the key run of a clipboard history paste
 * changes the field only once a WindowsInjector is installed on the channel. Events go to the
 * field's window handle rather than to the widget, so they travel the same route as real keys and
 * need the window shown and the field focused first. Each delivery test creates its own channel,
 * which lives until that test ends.
 */
#include "app/utils/qt_key_data_channel.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

namespace {

// A line edit in its own window, fed key events the way the window system hands them over.
class QtKeyDataChannelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        field.resize(300, 30);
        field.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
        field.activateWindow();
        field.setFocus();
        // The paste test expects exactly this text, so it is set again before each test.
        QApplication::clipboard()->setText(QStringLiteral("剪贴板历史里的一段话"));
    }

    // A key event without a scan code, from the window system (spontaneous) or from the program.
    void send(QEvent::Type type, int key, bool fromSystem, quint32 scanCode = 0)
    {
        // Control carries its modifier on press and release alike; the press of key 0 between them
        // carries none.
        QKeyEvent event(type, key, key == Qt::Key_Control ? Qt::ControlModifier : Qt::NoModifier, scanCode, 0, 0);
        deliver(event, fromSystem);
    }
    // sendEvent marks every event as the program's own; the window system's come through notify.
    void deliver(QKeyEvent& event, bool fromSystem)
    {
        if (!fromSystem) {
            QCoreApplication::sendEvent(field.windowHandle(), &event);
            return;
        }
        // QEvent has no public setter for this flag, so the QtTest helper sets it; notify leaves
        // it as it is.
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(field.windowHandle(), &event);
    }
    // The run the clipboard history sends for one paste.
    void clipboardHistoryPaste()
    {
        // No event here names V, so the field sees no paste shortcut in the run itself. The last
        // two come from the program, which toRaw reports as synthesized.
        send(QEvent::KeyPress, Qt::Key_Control, true);
        send(QEvent::KeyPress, 0, true);
        send(QEvent::KeyRelease, Qt::Key_Control, true);
        send(QEvent::KeyPress, Qt::Key_Control, false);
        send(QEvent::KeyRelease, Qt::Key_Control, false);
    }

    QLineEdit field;
};

TEST_F(QtKeyDataChannelTest, KeyEventsBecomeRawKeyData)
{
    struct Row {
        const char* what;
        int key;
        quint32 scan;
        bool spontaneous;
        quint64 physical, logical;
    };
    // Control without a scan code keeps its logical key but gets a physical key of its own, which
    // tells it from the real left Control. Keys without a constant are offset into a plane: F5
    // with scan code 0x3F gives kWindowsPlane + 0x3F.
    const Row rows[] = {
        {"nominal: Control Left", Qt::Key_Control, 0x1D, true, WindowsInjector::kControlLeftPhysical,
         WindowsInjector::kControlLeftLogical},
        {"nominal: V", Qt::Key_V, 0x2F, true, WindowsInjector::kVPhysical, WindowsInjector::kVLogical},
        {"edge: Control without a scan code (clipboard history)", Qt::Key_Control, 0, true,
         WindowsInjector::kClipboardHistoryPhysical, WindowsInjector::kControlLeftLogical},
        {"edge: neither key nor scan code", 0, 0, true, 0, 0},
        {"nominal: another key", Qt::Key_F5, 0x3F, false, QtKeyDataChannel::kWindowsPlane + 0x3F,
         QtKeyDataChannel::kQtKeyPlane + Qt::Key_F5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QKeyEvent event(QEvent::KeyPress, row.key, Qt::NoModifier, row.scan, 0, 0);
        const RawKeyData raw = QtKeyDataChannel::toRaw(event, row.spontaneous);
        EXPECT_EQ(raw.physical, row.physical);
        EXPECT_EQ(raw.logical, row.logical);
        EXPECT_EQ(raw.synthesized, !row.spontaneous);
        EXPECT_EQ(raw.type, RawKeyData::Type::Down);
    }
}

TEST_F(QtKeyDataChannelTest, WithoutTheFixKeysReachTheFieldUnchanged)
{
    QtKeyDataChannel channel;
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 0x1E, 0, 0, QStringLiteral("a"));
    deliver(typed, true);
    EXPECT_EQ(field.text(), QStringLiteral("a"));
    clipboardHistoryPaste();
    EXPECT_EQ(field.text(), QStringLiteral("a")) << "the run alone pastes nothing";
}

TEST_F(QtKeyDataChannelTest, WithTheFixTheClipboardHistoryPastes)
{
    QtKeyDataChannel channel;
    WindowsInjector injector;
    injector.injectKeyDataNow(&channel);
    // Stops here if the injector did not install, since a missing paste would then say nothing
    // about the rewriting.
    ASSERT_TRUE(injector.isInstalled());
    clipboardHistoryPaste();
    EXPECT_EQ(field.text(), QStringLiteral("剪贴板历史里的一段话"));
    // Rewriting has to end with the run, or the next ordinary key would be taken as part of it.
    EXPECT_FALSE(injector.isRewriting());

    QKeyEvent typed(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, 0x30, 0, 0, QStringLiteral("b"));
    deliver(typed, true);
    EXPECT_TRUE(field.text().endsWith(u'b')) << "ordinary typing goes through the fix unchanged";
}

} // namespace
