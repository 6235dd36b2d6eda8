// Kills a program that types steadily into the chapter editor (tests/programs/editor_typing_writer:
// a key every 300 ms on its own clock, never a pause long enough for the pause rule) with SIGKILL
// after a seeded random number of keys, and checks what the next start finds: the chapter holds
// exactly the first keys in order, and every key typed longer than the editor's longest wait
// before the last key the program reported is among them.
#include "app/database/tables/write_chapter_box.h"
#include "app/objectbox_model.h"
#include "app/pages/my_book/edit_chapter/save_delay.h"
#include "platform/objectstore/box.h"
#include "programs/editor_typing_key.h"
#include "support/signal_process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QHash>
#include <csignal>
#include <optional>

namespace {

// What the child said: the text it opened with, and its last reported key and that key's time.
struct TypingReport {
    std::optional<int> openedLength;
    int lastKey = -1;
    qint64 lastKeyMs = 0;
    QHash<int, qint64> keyMs;
    QString notOpened;
};

TypingReport parse(const QByteArray& output)
{
    TypingReport report;
    for (const QByteArray& raw : output.split('\n')) {
        const QStringList words = QString::fromUtf8(raw).split(u' ');
        if (words.size() >= 3 && words[0] == u"ready") {
            report.openedLength = words[2].toInt();
        } else if (words.size() >= 3 && words[0] == u"key") {
            report.lastKey = words[1].toInt();
            report.lastKeyMs = words[2].toLongLong();
            report.keyMs.insert(report.lastKey, report.lastKeyMs);
        } else if (!words.isEmpty() && words[0] == u"not-opened") {
            report.notOpened = QString::fromUtf8(raw);
        }
    }
    return report;
}

// The typing program, built beside the test executable.
QString writerProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/editor_typing_writer");
}

class EditorTypingCrash : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(store.isValid() && prefs.isValid()); }

    QTemporaryDir store;
    QTemporaryDir prefs;
};

TEST_F(EditorTypingCrash, ASteadyKeyStreamKilledLosesNothingOlderThanTheLongestWait)
{
    // Fixed seed, so that a failure can be run again exactly. Each round starts on a fresh store.
    QRandomGenerator random(20261216);
    constexpr int kRounds = 6;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        QProcess writer;
        writer.setProcessChannelMode(QProcess::SeparateChannels);
        writer.start(writerProgram(), {folder.path(), prefs.path()});
        ASSERT_TRUE(writer.waitForStarted(10000));

        // Between 20 and 200 keys: 6 s to a minute of steady typing on the child's clock.
        const int keys = 20 + int(random.bounded(181));
        QByteArray output;
        QElapsedTimer bound;
        bound.start();
        while (output.count("\nkey ") < keys && bound.elapsed() < 60000 && writer.state() != QProcess::NotRunning) {
            writer.waitForReadyRead(20);
            output += writer.readAllStandardOutput();
        }
        signalProcess(writer, SIGKILL);
        ASSERT_TRUE(writer.waitForFinished(10000));
        output += writer.readAllStandardOutput();
        const TypingReport report = parse(output);
        ASSERT_TRUE(report.notOpened.isEmpty()) << report.notOpened.toStdString();
        ASSERT_TRUE(report.openedLength.has_value()) << output.toStdString() << writer.readAllStandardError().toStdString();
        ASSERT_GE(report.lastKey, keys - 1) << "the writer stopped early: " << output.toStdString();

        auto opened = openStore(folder.path());
        ASSERT_TRUE(opened.ok()) << opened.error().toStdString();
        auto& db = **opened;
        auto found = db.box<WriteChapterBox>().get(1);
        ASSERT_TRUE(found.ok()) << found.error().toStdString();
        ASSERT_TRUE(found.value().has_value());
        const QString stored = (**found).content.mid(*report.openedLength);
        db.close();

        // Keys typed after the last report may be stored too (the kill fell after their save).
        const int storedKeys = int(stored.size());
        EXPECT_EQ(stored, editorTypingKeys(storedKeys)) << "the stored text is not the first keys in order";
        EXPECT_LE(storedKeys, report.lastKey + 2);
        int mustHave = 0;
        for (int n = 0; n <= report.lastKey; ++n)
            if (report.keyMs.value(n) <= report.lastKeyMs - SaveDelay::kLongestWaitMs)
                mustHave = n + 1;
        EXPECT_GE(storedKeys, mustHave) << "keys older than the longest wait were lost; last key " << report.lastKey;
    }
}

} // namespace
