/*
 * Runs StartupSequence against a fake desktop and hooks that write into one shared log, so the
 * order of steps can be compared across window, keyboard, hot keys, preferences and store. The
 * sequence has two halves: start does the first part before it returns, and the rest runs later,
 * which the tests await with waitUntil. Showing the window also depends on becomeReady, which a
 * test calls itself. The hooks return results held in the fixture, so a test can make a step fail
 * by changing a field. Further tests cover the window size, the boss key and the key sounds.
 */
#include "app/config/startup_sequence.h"
#include "support/wait_until.h"

#include "app/config/app_settings.h"
#include "app/config/global.h"
#include "app/utils/eventbus/key_voice_event.h"
#include "app/utils/window_utils.h"
#include "support/fake_desktop.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_sp_util.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Owns what a sequence works with: the fakes, the settings, the hooks and the results they return.
// A test creates its sequence locally, so the sequence is destroyed before these members.
class StartupSequenceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(prefsFolder.isValid());
        // The boss key state and the title bar height are shared by the whole process, so they are
        // put back here to keep an earlier test from affecting this one.
        WindowUtils::resetBossKeyForTesting();
        // Starts at 0 so that the 34 logged when the preferences open shows that the height was
        // set earlier in the same sequence.
        Global::titleBarHeight = 0;
        fakes.install();
        hooks.openPreferences = [this] {
            log() << QString("prefs.open titleBarHeight=%1").arg(Global::titleBarHeight);
            auto opened = RvGlobal::init(prefsFolder.path());
            // Writes the test's storedPrefs before the hook returns, so the sequence finds them as
            // if an earlier run had saved them.
            for (auto it = storedPrefs.begin(); it != storedPrefs.end(); ++it)
                EXPECT_TRUE(RvGlobal::preferences()->setValue(it.key(), QJsonValue::fromVariant(it.value())).ok());
            return opened;
        };
        // The result is read when the hook runs, not when it is installed, so tests may change
        // bgPicResult after SetUp; the two store hooks work the same way.
        hooks.unZipBgPic = [this] {
            log() << "bgPic.unzip";
            return bgPicResult;
        };
        hooks.openStore = [this] {
            log() << "store.open";
            return storeResult;
        };
        hooks.createDefaultRows = [this] {
            log() << "store.defaultRows";
            return defaultRowsResult;
        };
        hooks.runRootApplication = [this] { log() << "root.run"; };
        hooks.fail = [this](const QString& message) { failures << message; };
    }
    void TearDown() override
    {
        RvGlobal::reset();
        EventFactory::destroy();
    }

    // The fakes and the hooks append to the same list, which is what makes the order between
    // different services visible.
    QStringList& log() { return *fakes.log; }

    // Runs the whole sequence and lets the window become ready.
    void runToEnd(StartupSequence& sequence)
    {
        // Waits for success or failure so that a failing sequence ends the wait too. The window
        // becomes ready last, after the remaining steps have run.
        sequence.start();
        ASSERT_TRUE(waitUntil([&] { return sequence.isFinished() || sequence.hasFailed(); })) << "sequence.isFinished() || sequence.hasFailed()";
        fakes.window->becomeReady();
    }

    QTemporaryDir prefsFolder;
    fakes::FakeDesktop fakes;
    AppSettings settings;
    StartupHooks hooks;
    QVariantMap storedPrefs;
    platform::Status bgPicResult = platform::Status::success();
    platform::Status storeResult = platform::Status::success();
    platform::Status defaultRowsResult = platform::Status::success();
    QStringList failures;
};

TEST_F(StartupSequenceTest, RunsTheStepsInOrder)
{
    StartupSequence sequence(fakes.services, settings, hooks);
    sequence.start();
    // The window is shown when it is ready; the rest of the sequence runs after start returns.
    EXPECT_EQ(log(), (QStringList{"keyboard.initialize", "keyboard.setCallback", "hotKeys.unregisterAll",
                                  "window.ensureInitialized", "prefs.open titleBarHeight=34",
                                  "window.waitUntilReadyToShow"}));
    // Drops the entries of the first half, so the next comparison holds just the steps that run
    // after start has returned.
    log().clear();
    ASSERT_TRUE(waitUntil([&] { return sequence.isFinished(); })) << "sequence.isFinished()";
    // Showing and focusing wait for this call, which is why they come last in the log, after the
    // hot key is registered.
    fakes.window->becomeReady();
    EXPECT_EQ(log(), (QStringList{"bgPic.unzip", "store.open", "store.defaultRows", "root.run", "hotKeys.register",
                                  "window.show", "window.focus"}));
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(StartupSequenceTest, ShowsAFramelessCentredWindowWithItsMinimumSizeAndTitle)
{
    StartupSequence sequence(fakes.services, settings, hooks);
    runToEnd(sequence);
    const auto& options = fakes.window->lastOptions;
    EXPECT_EQ(options.title, "Pennova");
    EXPECT_EQ(options.minimumSize, QSize(640, 400));
    EXPECT_TRUE(options.titleBarHidden);
    EXPECT_TRUE(options.center);
    EXPECT_FALSE(options.skipTaskbar);
    EXPECT_FALSE(options.size.has_value()) << "first start: the host's default size";
    EXPECT_TRUE(fakes.window->visible);
    EXPECT_TRUE(fakes.window->focusedNow);
}

TEST_F(StartupSequenceTest, RestoresTheLastWindowSizeRaisedToTheMinimum)
{
    // Both stored sides lie below the minimum: 500 is raised to 640 and 300 to 400.
    storedPrefs = {{"lastWindowWidth", 500.0}, {"lastWindowHeight", 300.0}};
    StartupSequence sequence(fakes.services, settings, hooks);
    runToEnd(sequence);
    EXPECT_EQ(fakes.window->lastOptions.size, QSize(640, 400));
}

TEST(StartupWindowSize, ClampsEachSideAndNeedsBothAboveZero)
{
    struct Row {
        double width, height;
        std::optional<QSize> expected;
    };
    // A side that is zero, negative or NaN is not above zero and voids the whole size, even if the
    // other is fine, as in 1000 x 0. Fractions are dropped, so 1200.6 gives 1200, and 399.5 is
    // raised to the minimum of 400.
    const Row rows[] = {
        {500, 300, QSize(640, 400)},   {1000, 0, std::nullopt},      {0, 0, std::nullopt},
        {-5, 900, std::nullopt},       {1200.6, 800, QSize(1200, 800)}, {700, 399.5, QSize(700, 400)},
        {qQNaN(), 500, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(QString("%1 x %2").arg(row.width).arg(row.height).toStdString());
        EXPECT_EQ(StartupSequence::initialWindowSize(row.width, row.height), row.expected);
    }
}

TEST_F(StartupSequenceTest, GoesOnWithoutAKeyboardListener)
{
    // With no listener there is nothing to attach a callback to, yet the sequence has to reach its
    // end.
    fakes.keyboard->available = false;
    StartupSequence sequence(fakes.services, settings, hooks);
    runToEnd(sequence);
    EXPECT_FALSE(log().contains("keyboard.setCallback"));
    EXPECT_TRUE(sequence.isFinished());
}

TEST_F(StartupSequenceTest, AFailingStepIsReportedAndStopsTheSequence)
{
    // A row makes one step fail. ranAfterStart includes that step, because its hook logs before it
    // returns the failure, and stops there.
    struct Row {
        const char* name;
        bool bgPicFails, storeFails, defaultRowsFail;
        QStringList ranAfterStart;
        QString messageStart;
    };
    const Row rows[] = {
        {"background pictures", true, false, false, {"bgPic.unzip"}, "无法准备背景图片"},
        {"store held by another Pennova", false, true, false, {"bgPic.unzip", "store.open"}, "无法打开数据"},
        {"default rows cannot be written", false, false, true, {"bgPic.unzip", "store.open", "store.defaultRows"},
         "无法准备默认数据"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        log().clear();
        failures.clear();
        // The rows share one fixture, so entries left from an earlier round would spoil the check
        // that no hot key was registered.
        fakes.hotKeys->entries.clear();
        bgPicResult = row.bgPicFails ? platform::Status::failure("磁盘已满") : platform::Status::success();
        storeResult = row.storeFails ? platform::Status::failure("数据文件夹正被另一个 Pennova 使用")
                                     : platform::Status::success();
        defaultRowsResult = row.defaultRowsFail ? platform::Status::failure("磁盘只读") : platform::Status::success();
        StartupSequence sequence(fakes.services, settings, hooks);
        sequence.start();
        // Removes what start logged, leaving the steps that belong to the later half for the
        // comparison with ranAfterStart.
        log().clear();
        ASSERT_TRUE(waitUntil([&] { return sequence.hasFailed(); })) << "sequence.hasFailed()";
        EXPECT_EQ(log(), row.ranAfterStart);
        ASSERT_EQ(failures.size(), 1);
        EXPECT_TRUE(failures[0].startsWith(row.messageStart)) << failures[0].toStdString();
        EXPECT_TRUE(fakes.hotKeys->entries.empty()) << "no boss key after a failed start";
        EXPECT_FALSE(sequence.isFinished());
    }
}

TEST_F(StartupSequenceTest, AnUnreadablePreferencesFileIsToldOnceTheWindowIsUpAndTheStartGoesOn)
{
    QStringList notices;
    // Logs as well as collects, so the test can check where in the sequence the notice comes.
    hooks.notify = [&](const QString& message) {
        log() << "notify";
        notices << message;
    };
    {
        // The block closes the file, and so flushes it, before the sequence reads it. The content
        // breaks off after a key, which makes it invalid JSON.
        QFile broken(prefsFolder.filePath(RvGlobal::storeFileName()));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("{\"lastWindowWidth\":");
    }
    StartupSequence sequence(fakes.services, settings, hooks);
    sequence.start();
    EXPECT_TRUE(notices.isEmpty()) << "not before the window is on its way";
    log().clear();
    ASSERT_TRUE(waitUntil([&] { return sequence.isFinished(); })) << "sequence.isFinished()";
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith(QStringLiteral("设置文件无法读取"))) << notices[0].toStdString();
    // The log was cleared after start, so index 0 is the first thing the later half does: the
    // notice comes before the pictures are unpacked. value(0) gives an empty string instead of
    // failing on an empty log.
    EXPECT_EQ(log().value(0), "notify");
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(StartupSequenceTest, TheBossKeyHidesAndRestoresTheWindowAndItsTaskbarEntry)
{
    StartupSequence sequence(fakes.services, settings, hooks);
    runToEnd(sequence);
    ASSERT_EQ(fakes.hotKeys->entries.size(), 1u);
    const auto& bossKey = fakes.hotKeys->entries.begin()->second.hotKey;
    EXPECT_EQ(bossKey.scope, platform::desktop::HotKeyScope::System);
    EXPECT_FALSE(bossKey.identifier.isEmpty());
    log().clear();

    // The same key press toggles. The first hides the window and then removes its taskbar entry;
    // the second brings the entry back before the window is shown and focused.
    ASSERT_TRUE(fakes.hotKeys->press(Qt::Key_H, Qt::ControlModifier));
    EXPECT_EQ(log(), (QStringList{"window.hide", "window.setSkipTaskbar(true)"}));
    EXPECT_TRUE(WindowUtils::isBossKeyHidden());
    log().clear();

    ASSERT_TRUE(fakes.hotKeys->press(Qt::Key_H, Qt::ControlModifier));
    EXPECT_EQ(log(), (QStringList{"window.setSkipTaskbar(false)", "window.show", "window.focus"}));
    EXPECT_FALSE(WindowUtils::isBossKeyHidden());
}

TEST_F(StartupSequenceTest, TheKeyboardListenerFiresKeySoundsOnlyForKeyDownsWhileASoundFlagIsOn)
{
    StartupSequence sequence(fakes.services, settings, hooks);
    runToEnd(sequence);
    QStringList heard;
    // Declared after heard, so this receiver is destroyed before the list its handler writes to.
    QObject context;
    EventBusUtils::global()->on<KeyVoiceEvent>(&context, [&](KeyVoiceEvent& e) { heard << e.keyLabel; });

    fakes.keyboard->emitKey("A");                 // both flags off
    // The setter writes to the preferences, which are open because the sequence has run. The two
    // flags are turned on one at a time to show that either is enough.
    ASSERT_TRUE(settings.setKeyboardVoiceEnable(true).ok());
    fakes.keyboard->emitKey("B", false);          // key-up
    fakes.keyboard->emitKey("Space");
    ASSERT_TRUE(settings.setKeyboardVoiceEnable(false).ok());
    ASSERT_TRUE(settings.setLiHuaEnable(true).ok());
    fakes.keyboard->emitKey("Enter");
    ASSERT_TRUE(waitUntil([&] { return heard.size() == 2; })) << "heard.size() == 2";
    // A is dropped because both flags are off and B because it is a key-up. Had either been let
    // through, it would stand ahead of Space in this list.
    EXPECT_EQ(heard, (QStringList{"Space", "Enter"}));
}

} // namespace
