/*
 * Drives ReadAloudQueue against a fake engine that finishes a text only when the test emits its
 * completion, so the test decides how long speech lasts. The queue sets the engine up in initTts,
 * hands it one text at a time and keeps the rest pending until the completion signal arrives.
 */
#include "app/utils/read_aloud_queue.h"

#include "platform/media/speech_engine.h"

#include <gtest/gtest.h>

namespace {

// Speaks nothing: records the texts and settings, and completes a text when the test says so.
class FakeSpeechEngine : public platform::media::SpeechEngine {
public:
    platform::Status setLanguage(const QString& tag) override { return record("language " + tag); }
    platform::Status setRate(double rate) override { return record(QString("rate %1").arg(rate)); }
    platform::Status setVolume(double volume) override { return record(QString("volume %1").arg(volume)); }
    platform::Status setPitch(double pitch) override { return record(QString("pitch %1").arg(pitch)); }
    void speak(const QString& text) override { spoken << text; }
    void finishCurrent() { Q_EMIT completed(); }

    platform::Status record(const QString& setting)
    {
        // Recorded before the failure check, so a setting that fails still shows up in the list.
        // The first word decides: "volume 1" fails when failing is "volume".
        settings << setting;
        if (failing == setting.section(' ', 0, 0))
            return platform::Status::failure("no such voice");
        return platform::Status::success();
    }
    QStringList settings, spoken;
    QString failing;
};

class ReadAloudQueueTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(queue.initTts().ok()); }
    // Declared before the queue, which takes its address and is destroyed first.
    FakeSpeechEngine engine;
    ReadAloudQueue queue{&engine};
};

TEST_F(ReadAloudQueueTest, SetsUpChineseAtEightTenthsSpeed)
{
    EXPECT_EQ(engine.settings, (QStringList{"language zh-CN", "rate 0.8", "volume 1", "pitch 1"}));
}

TEST_F(ReadAloudQueueTest, QueuesWordsAndSingleCharactersButNotSinglePunctuation)
{
    struct Row {
        QString typed;
        bool queued;
    };
    for (const Row& row : {Row{"，", false}, Row{"。", false}, Row{",", false}, Row{"", false}, Row{"好", true},
                           Row{"你好", true}, Row{"。。", true}}) {
        SCOPED_TRACE(row.typed.toStdString());
        // Nothing completes in this test, so the first accepted text goes to the engine and later
        // ones stay pending; the sum counts both. "好" raises spoken from 0 to 1, then "你好" raises
        // pending from 0 to 1.
        const qsizetype before = engine.spoken.size() + queue.pending().size();
        queue.onTypedText(row.typed);
        EXPECT_EQ(engine.spoken.size() + queue.pending().size() - before, row.queued ? 1 : 0);
    }
}

TEST_F(ReadAloudQueueTest, TextsTypedWhileSpeakingAreReadInOrderAfterEachCompletion)
{
    queue.addVoice("第一");
    queue.addVoice("第二");
    queue.addVoice("第三");
    EXPECT_EQ(engine.spoken, QStringList{"第一"});
    EXPECT_TRUE(queue.isSpeaking());

    engine.finishCurrent();
    EXPECT_EQ(engine.spoken, (QStringList{"第一", "第二"}));
    engine.finishCurrent();
    EXPECT_EQ(engine.spoken, (QStringList{"第一", "第二", "第三"}));
    // The third completion finds nothing pending, which returns the queue to idle; the next text
    // is then spoken at once.
    engine.finishCurrent();
    EXPECT_FALSE(queue.isSpeaking());
    EXPECT_TRUE(queue.pending().isEmpty());

    queue.addVoice("第四");
    EXPECT_EQ(engine.spoken.last(), "第四");
}

// Stands outside the fixture, whose SetUp requires initTts to succeed. Pitch comes after volume,
// so it must be missing from the recorded settings.
TEST(ReadAloudQueueSetup, StopsAtTheFirstSettingThatFails)
{
    FakeSpeechEngine engine;
    engine.failing = "volume";
    ReadAloudQueue queue(&engine);
    EXPECT_FALSE(queue.initTts().ok());
    EXPECT_EQ(engine.settings, (QStringList{"language zh-CN", "rate 0.8", "volume 1"}));
}

} // namespace
