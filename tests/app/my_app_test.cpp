/*
 * Drives the application root against a fake desktop, a silent speech engine and a temporary
 * preference store, and checks start-up, stored settings, bus events, the tray and the exit paths.
 * The fixture builds the root late, through start(), so that a test can first write preferences or
 * change a fake that construction will read. Events fired on the bus are awaited with waitUntil(),
 * while tray calls are checked as soon as they return. Desktop effects are read back from the
 * fakes' fields and from their ordered call log.
 */
#include "app/config/app_context.h"
#include "support/wait_until.h"
#include "app/database/db_manager/dao_test_fixture.h"
#include "app/my_app.h"

#include "app/utils/account_util.h"
#include "app/utils/eventbus/font_bold_change_event.h"
#include "app/utils/eventbus/font_size_change_event.h"
#include "app/utils/eventbus/locale_change_event.h"
#include "app/utils/eventbus/theme_change_event.h"
#include "app/utils/eventbus/tts_event.h"
#include "app/utils/read_aloud_queue.h"
#include "app/utils/theme_utils.h"
#include "app/utils/window_utils.h"
#include "app/utils/windows_injector.h"
#include "support/fake_desktop.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "platform/media/speech_engine.h"
#include "platform/state/navigator.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Accepts the voice settings without effect and keeps the spoken texts in order, so a test can
// compare the whole list without making a sound.
class SilentSpeech : public platform::media::SpeechEngine {
public:
    platform::Status setLanguage(const QString&) override { return platform::Status::success(); }
    platform::Status setRate(double) override { return platform::Status::success(); }
    platform::Status setVolume(double) override { return platform::Status::success(); }
    platform::Status setPitch(double) override { return platform::Status::success(); }
    void speak(const QString& text) override { spoken << text; }
    QStringList spoken;
};

class MyAppTest : public DaoTest {
protected:
    void SetUp() override
    {
        DaoTest::SetUp();
        ASSERT_TRUE(prefs.isValid());
        // The store has to be open on the temporary directory before start(), because MyApp reads
        // its settings while it is being constructed.
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        // The hidden state is static and would carry over from an earlier test; the tray tests
        // count on a window that starts visible.
        WindowUtils::resetBossKeyForTesting();
        fakes.install();
        // MyApp changes the font and palette of the QApplication, which outlives the test, so both
        // are saved here and put back in TearDown().
        savedFont = QApplication::font();
        savedPalette = QApplication::palette();
    }
    void TearDown() override
    {
        // The app goes first, since it was given the navigator, the fakes, the context and the
        // speech engine, and reads the preferences that are reset below.
        app.reset();
        QApplication::setFont(savedFont);
        QApplication::setPalette(savedPalette);
        RvGlobal::reset();
        DaoTest::TearDown();
    }

    // Builds the app from the preferences and fakes as they stand at the call. The fixture keeps
    // ownership; the reference is valid until TearDown().
    MyApp& start()
    {
        MyApp::Options options;
        options.speech = &speech;
        // Records the code instead of ending the process, so the direct exit can be tested.
        options.exitProgram = [this](int code) { exitCodes << code; };
        app = std::make_unique<MyApp>(&navigator, fakes.services, context, std::move(options));
        return *app;
    }

    QTemporaryDir prefs;
    fakes::FakeDesktop fakes;
    AppContext context;
    platform::state::Navigator navigator;
    SilentSpeech speech;
    // Null until start() or the test itself builds it.
    std::unique_ptr<MyApp> app;
    QList<int> exitCodes;
    QFont savedFont;
    QPalette savedPalette;
};

TEST_F(MyAppTest, StartsInChineseWithTheTrayAndTheHomePage)
{
    auto& root = start();
    EXPECT_EQ(root.locale().language(), QLocale::Chinese);
    EXPECT_EQ(fakes.tray->iconPath, MyApp::kTrayIcon);
    EXPECT_FALSE(QIcon(MyApp::kTrayIcon).isNull()) << "the packaged tray icon loads";
    EXPECT_EQ(fakes.tray->toolTip, "Pennova");
    // The position in this list is the index that onTrayMenuItem() takes in the tests below: 0
    // shows, 1 hides, 2 syncs and exits, 3 exits directly.
    EXPECT_EQ(fakes.tray->menuItems, (QStringList{"显示", "隐藏", "同步并退出", "直接退出"}));
    ASSERT_EQ(navigator.depth(), 1);
    EXPECT_EQ(navigator.current()->name, "/Home");
    EXPECT_EQ(navigator.current()->page->objectName(), "homePage");
    EXPECT_EQ(MyApp::instance(), &root);
}

TEST_F(MyAppTest, LoadsTheCachedSettingsAtStart)
{
    ASSERT_TRUE(RvSpUtil::setBool("keyboard_voice_enable", true).ok());
    ASSERT_TRUE(RvSpUtil::setInt("keyboard_voice_volume", 35).ok());
    ASSERT_TRUE(RvSpUtil::setBool("only_hand_sync", true).ok());
    start();
    EXPECT_TRUE(context.settings.keyboardVoiceEnable());
    EXPECT_EQ(context.settings.keyboardVoiceVolume(), 35);
    EXPECT_TRUE(context.settings.onlyHandSync());
    // This setting is not written above, so true is what it yields when nothing is stored.
    EXPECT_TRUE(context.settings.autoFillDoubleChar());
}

TEST_F(MyAppTest, ScalesAndBoldsTheTextFromSettingsAndEvents)
{
    // Read before start(), which already applies the stored 120 percent. A base of 10 points
    // becomes 12, and the later scale of 1.0 must give 10 again, so scaling works from the
    // original size and not from the current one.
    const double base = QApplication::font().pointSizeF();
    ASSERT_TRUE(RvSpUtil::setInt("font_scale_percent", 120).ok());
    auto& root = start();
    EXPECT_DOUBLE_EQ(root.textScale(), 1.2);
    EXPECT_NEAR(QApplication::font().pointSizeF(), base * 1.2, 0.01);
    EXPECT_FALSE(QApplication::font().bold());

    ASSERT_TRUE(EventBusUtils::global()->fire(FontSizeChangeEvent::getInstance(1.0)).ok());
    ASSERT_TRUE(EventBusUtils::global()->fire(FontBoldChangeEvent::getInstance(true)).ok());
    // Bold was fired second, so the size checks below rely on the earlier event having been
    // handled by the time this turns true.
    ASSERT_TRUE(waitUntil([&] { return root.isBold(); })) << "root.isBold()";
    EXPECT_DOUBLE_EQ(root.textScale(), 1.0);
    EXPECT_NEAR(QApplication::font().pointSizeF(), base, 0.01);
    EXPECT_TRUE(QApplication::font().bold());
}

TEST_F(MyAppTest, RebuildsWithTheNewThemeOnAThemeChange)
{
    ASSERT_TRUE(AccountUtils::setNightMode(2).ok());
    auto& root = start();
    EXPECT_FALSE(ThemeUtils::isDarkMode());
    // Later counts are relative to this one, so the test does not depend on how many builds
    // start-up took.
    const int builds = root.buildCount();
    QSignalSpy rebuilt(&root, &MyApp::rebuilt);

    ASSERT_TRUE(AccountUtils::setNightMode(1).ok());
    ASSERT_TRUE(EventBusUtils::global()->fire(ThemeChangeEvent::getInstance()).ok());
    ASSERT_TRUE(waitUntil([&] { return root.buildCount() == builds + 1; })) << "root.buildCount() == builds + 1";
    EXPECT_TRUE(ThemeUtils::isDarkMode());
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0x2E, 0x2E, 0x2E));
    // Storing the mode and firing the event must together cost a single rebuild.
    EXPECT_EQ(rebuilt.count(), 1);

    ASSERT_TRUE(EventBusUtils::global()->fire(LocaleChangeEvent::getInstance()).ok());
    ASSERT_TRUE(waitUntil([&] { return root.buildCount() == builds + 2; })) << "root.buildCount() == builds + 2";
    // A locale event rebuilds even when the language stays the same.
    EXPECT_EQ(root.locale().language(), QLocale::Chinese);
}

TEST_F(MyAppTest, QueuesTypedTextsForReadingAloud)
{
    start();
    ASSERT_TRUE(EventBusUtils::global()->fire(TtsEvent::getInstance("，")).ok());
    ASSERT_TRUE(EventBusUtils::global()->fire(TtsEvent::getInstance("好")).ok());
    // The comma was fired first, yet the list must hold the character alone, so punctuation is
    // dropped before it reaches the engine.
    ASSERT_TRUE(waitUntil([&] { return speech.spoken == QStringList{"好"}; })) << "speech.spoken == QStringList{\"好\"}";
}

TEST_F(MyAppTest, TrayShowAndHideOnlyActWhenTheyChangeSomething)
{
    auto& root = start();
    // Discards whatever start-up logged, so the empty log below speaks for the menu call.
    fakes.log->clear();
    root.onTrayMenuItem(0); // 显示 while visible
    EXPECT_TRUE(fakes.log->isEmpty());
    root.onTrayMenuItem(1); // 隐藏
    EXPECT_EQ(*fakes.log, (QStringList{"window.hide", "window.setSkipTaskbar(true)"}));
    fakes.log->clear();
    root.onTrayMenuItem(1); // 隐藏 while hidden
    EXPECT_TRUE(fakes.log->isEmpty());
    root.onTrayMenuItem(0);
    // The comparison covers order too: the taskbar entry comes back before the window is shown and
    // focused.
    EXPECT_EQ(*fakes.log, (QStringList{"window.setSkipTaskbar(false)", "window.show", "window.focus"}));
}

TEST_F(MyAppTest, TrayClicksToggleTheWindowAndARightClickOpensTheMenu)
{
    auto& root = start();
    // Sent through the fake's signal, so the connection made at start-up is tested along with the
    // toggle.
    Q_EMIT fakes.tray->trayEvent("click");
    EXPECT_TRUE(WindowUtils::isBossKeyHidden());
    Q_EMIT fakes.tray->trayEvent("click");
    EXPECT_FALSE(WindowUtils::isBossKeyHidden());
    Q_EMIT fakes.tray->trayEvent("right-click");
    EXPECT_EQ(fakes.tray->menuPopUps, 1);
    // An event name that the handler does not act on must leave the window visible.
    root.onTrayEvent("double-click");
    EXPECT_FALSE(WindowUtils::isBossKeyHidden());
}

TEST_F(MyAppTest, SyncAndExitAsksTheWindowToCloseThroughItsClosePath)
{
    auto& root = start();
    // With this set, the fake reports a close request and keeps the window, which leaves the close
    // path time to do its work.
    fakes.window->preventClose = true;
    QSignalSpy closeRequests(fakes.window, &platform::desktop::WindowControl::closeRequested);
    root.onTrayMenuItem(2);
    EXPECT_EQ(closeRequests.count(), 1);
    EXPECT_FALSE(fakes.window->destroyed);
}

TEST_F(MyAppTest, ExitDirectlyRemovesTheTrayAndDestroysTheWindowWithoutTheClosePath)
{
    auto& root = start();
    // Set here to show that the direct exit does not depend on it: the window is destroyed and no
    // close request is signalled.
    fakes.window->preventClose = true;
    QSignalSpy closeRequests(fakes.window, &platform::desktop::WindowControl::closeRequested);
    root.onTrayMenuItem(3);
    EXPECT_EQ(exitCodes, QList<int>{0});
    EXPECT_TRUE(fakes.tray->destroyed);
    EXPECT_TRUE(fakes.window->destroyed);
    EXPECT_EQ(closeRequests.count(), 0);
}

// Keeps the key handler in memory in place of the platform's channel. It starts with one that
// reports keys as unhandled, so keyDataHandler() returns something callable before a handler is
// set.
class RecordingKeyDataChannel : public KeyDataChannel {
public:
    KeyDataHandler keyDataHandler() const override { return handler; }
    void setKeyDataHandler(KeyDataHandler h) override { handler = std::move(h); }
    KeyDataHandler handler = [](const RawKeyData&) { return false; };
};

TEST_F(MyAppTest, InstallsTheClipboardKeyFixWhenTheSettingIsOn)
{
    ASSERT_TRUE(RvSpUtil::setBool("need_fix_clipboard", true).ok());
    RecordingKeyDataChannel channel;
    MyApp::Options options;
    options.keyData = &channel;
    // Built by hand because start() has no way to pass the channel; speech and the exit function
    // keep their defaults.
    app = std::make_unique<MyApp>(&navigator, fakes.services, context, std::move(options));
    // Installation need not be complete when the constructor returns, so it is polled for.
    ASSERT_TRUE(waitUntil([&] { return WindowsInjector::instance().isInstalled(); }, 5000)) << "WindowsInjector::instance().isInstalled()";
}

TEST_F(MyAppTest, GoesOnWithoutATray)
{
    // Has to be set before start(), because the tray is set up during construction. Without a tray
    // the menu stays empty and the home page still opens.
    fakes.tray->available = false;
    start();
    EXPECT_TRUE(fakes.tray->menuItems.isEmpty());
    EXPECT_EQ(navigator.depth(), 1);
}

} // namespace
