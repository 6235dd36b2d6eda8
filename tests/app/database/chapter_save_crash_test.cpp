// Kills a program that saves chapters through the data-access classes (tests/programs/
// chapter_save_writer) with SIGKILL at seeded random moments, many times over, some of them in
// the middle of a commit, and checks after every kill what the next start finds: a whole file,
// each chapter at exactly a version that was saved (or the one being written), never a mix of
// two saves, versions that only rise, a writing record that counts exactly the stored saves, and
// no lock left behind that refuses the next start. Also a save that hits the file size limit.
#include "app/database/tables/write_chapter_box.h"
#include "support/signal_process.h"
#include "app/database/tables/write_chapter_history_box.h"
#include "app/database/tables/write_day_record_box.h"
#include "app/objectbox_model.h"
#include "app/utils/write_count_util.h"
#include "platform/objectstore/box.h"
#include "programs/chapter_save_text.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <optional>
#include <sqlite3.h>

namespace {

constexpr qint64 kChapterIds[] = {1, 2, 3};

// What the child said it did, from its output lines.
struct ChildReport {
    bool ready = false;
    QHash<qint64, qint64> saved;                  // chapter -> the highest version reported committed
    std::optional<std::pair<qint64, qint64>> writing; // the save begun and not reported done
    QStringList failures;
    QHash<qint64, qint64> storedAfterFailure;
};

ChildReport parse(const QByteArray& output)
{
    ChildReport report;
    for (const QByteArray& raw : output.split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const QStringList words = line.split(u' ');
        if (line == u"ready") {
            report.ready = true;
        } else if (words.size() >= 3 && words[0] == u"writing") {
            report.writing = std::pair(words[1].toLongLong(), words[2].toLongLong());
        } else if (words.size() >= 3 && words[0] == u"saved") {
            report.saved[words[1].toLongLong()] = words[2].toLongLong();
            report.writing.reset();
        } else if (words.size() >= 3 && words[0] == u"failed") {
            report.failures << line;
            report.writing.reset();
        } else if (words.size() >= 3 && words[0] == u"stored") {
            report.storedAfterFailure[words[1].toLongLong()] = words[2].toLongLong();
        }
    }
    return report;
}

QString integrityOf(const QString& file)
{
    sqlite3* db = nullptr;
    QString answer;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW)
                answer += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        } else {
            answer = QString::fromUtf8(sqlite3_errmsg(db));
        }
        sqlite3_finalize(st);
    } else {
        answer = QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_close(db);
    return answer;
}

// The characters that saving versions 1..version of a chapter adds to the writing record: each
// save counts what it added over the version before it.
qint64 charsAddedUpTo(qint64 chapterId, qint64 version)
{
    static QHash<QPair<qint64, qint64>, qint64> counts;
    auto charsOf = [](qint64 id, qint64 v) {
        const auto key = qMakePair(id, v);
        if (!counts.contains(key))
            counts.insert(key, WriteTextCountUtil::charCount(chapterSaveText(id, v)));
        return counts.value(key);
    };
    qint64 sum = 0;
    for (qint64 v = 1; v <= version; ++v)
        sum += std::max<qint64>(0, charsOf(chapterId, v) - charsOf(chapterId, v - 1));
    return sum;
}

class ChapterSaveCrash : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString dataFile() const { return folder.path() + QStringLiteral("/data.db"); }

    void startWriter(quint32 seed, const QStringList& extra = {})
    {
        writer.setProcessChannelMode(QProcess::SeparateChannels);
        writer.setReadChannel(QProcess::StandardOutput);
        output.clear();
        writer.start(QStringLiteral(CHAPTER_SAVE_WRITER), QStringList{folder.path(), QString::number(seed)} + extra);
        ASSERT_TRUE(writer.waitForStarted(10000));
    }

    // Reads what the child has written so far; false once it has ended.
    bool collect(int waitMs)
    {
        if (writer.state() == QProcess::NotRunning)
            return false;
        writer.waitForReadyRead(waitMs);
        output += writer.readAllStandardOutput();
        return writer.state() != QProcess::NotRunning;
    }

    // Waits until the child has begun `saves` saves (0: until its store is open).
    bool waitForSaves(int saves)
    {
        QElapsedTimer bound;
        bound.start();
        while (bound.elapsed() < 20000) {
            const qsizetype begun = output.count("writing ");
            if ((saves == 0 && output.contains("ready\n")) || (saves > 0 && begun >= saves))
                return true;
            if (!collect(5))
                return false;
        }
        return false;
    }

    void killWriter()
    {
        signalProcess(writer, SIGKILL);
        ASSERT_TRUE(writer.waitForFinished(10000));
        output += writer.readAllStandardOutput();
    }

    // Opens the store as the next start of the program does and checks it against what every child
    // so far reported. `known` holds each chapter's version found by the previous check, raised
    // by what the latest child reported as saved.
    void checkStore(const ChildReport& report, bool chaptersExist)
    {
        for (auto it = report.saved.cbegin(); it != report.saved.cend(); ++it)
            known[it.key()] = std::max(known.value(it.key()), it.value());

        if (QFile::exists(dataFile())) {
            ASSERT_EQ(integrityOf(dataFile()), QStringLiteral("ok"));
        }
        auto opened = openStore(folder.path());
        ASSERT_TRUE(opened.ok()) << "the next start is refused: " << opened.error().toStdString();
        auto& store = **opened;

        qint64 expectedChars = 0;
        for (qint64 id : kChapterIds) {
            SCOPED_TRACE(id);
            auto found = store.box<WriteChapterBox>().get(id);
            ASSERT_TRUE(found.ok()) << found.error().toStdString();
            if (!*found) {
                EXPECT_FALSE(chaptersExist) << "a chapter created earlier is gone";
                continue;
            }
            const WriteChapterBox& chapter = **found;
            const qint64 committed = known.value(id);
            const bool wasWriting = report.writing && report.writing->first == id;
            const bool allowed = chapter.version == committed ||
                                 (wasWriting && chapter.version == report.writing->second);
            EXPECT_TRUE(allowed) << "stored version " << chapter.version << ", last committed " << committed
                                 << (wasWriting ? ", being written " + std::to_string(report.writing->second) : "");
            EXPECT_EQ(chapter.content, chapterSaveText(id, chapter.version)) << "the text is not the one of its version";
            EXPECT_EQ(chapter.charCount, WriteTextCountUtil::charCount(chapter.content));
            known[id] = chapter.version;
            expectedChars += charsAddedUpTo(id, chapter.version);

            auto history = store.box<WriteChapterHistoryBox>().getAll();
            ASSERT_TRUE(history.ok()) << history.error().toStdString();
            std::optional<WriteChapterHistoryBox> newest;
            for (const WriteChapterHistoryBox& version : *history) {
                if (version.chapterId == id && (!newest || version.id > newest->id))
                    newest = version;
            }
            if (chapter.version > 0) {
                ASSERT_TRUE(newest.has_value()) << "a saved text has no history version";
                EXPECT_EQ(newest->content, chapter.content) << "the newest history version is not the saved text";
            }
        }

        auto days = store.box<WriteDayRecordBox>().getAll();
        ASSERT_TRUE(days.ok()) << days.error().toStdString();
        qint64 countedChars = 0;
        qint64 countedChapters = 0;
        for (const WriteDayRecordBox& day : *days) {
            countedChars += day.writeCharCount;
            countedChapters += day.createChapterCount;
        }
        EXPECT_EQ(countedChars, expectedChars) << "the writing record counts saves that are not stored, or misses some";
        EXPECT_EQ(countedChapters, chaptersExist ? qint64(std::size(kChapterIds)) : countedChapters);
        store.close();
    }

    QTemporaryDir folder;
    QProcess writer;
    QByteArray output;
    QHash<qint64, qint64> known;
};

TEST_F(ChapterSaveCrash, EveryKillLeavesAWholeStoreWithOnlySavedVersions)
{
    // Fixed seed and rounds, so that a failure can be run again exactly.
    QRandomGenerator random(20261214);
    constexpr int kRounds = 80;
    bool chaptersExist = false;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const quint32 seed = random.generate();
        startWriter(seed);
        // Most kills fall after a random number of begun saves; some while the store opens.
        const bool duringOpen = random.bounded(10) == 0;
        if (!duringOpen) {
            ASSERT_TRUE(waitForSaves(int(random.bounded(5))))
                << "the writer stopped: " << output.toStdString() << writer.readAllStandardError().toStdString();
        }
        // Then up to 3 ms more, which often lands inside the commit of the save just begun.
        QElapsedTimer offset;
        offset.start();
        const qint64 offsetNs = qint64(random.bounded(3'000'000));
        while (offset.nsecsElapsed() < offsetNs) {
        }
        killWriter();
        const ChildReport report = parse(output);
        ASSERT_TRUE(report.failures.isEmpty()) << report.failures.join(u'\n').toStdString();
        chaptersExist = chaptersExist || report.ready;
        checkStore(report, chaptersExist);
        if (HasFatalFailure() || HasNonfatalFailure()) {
            ADD_FAILURE() << "after round " << round << ", output:\n" << output.toStdString();
            return;
        }
    }
}

TEST_F(ChapterSaveCrash, ASaveBeyondTheFileSizeLimitFailsAndKeepsTheTextBefore)
{
    startWriter(1, {QStringLiteral("--size-limit")});
    ASSERT_TRUE(writer.waitForFinished(30000));
    output += writer.readAllStandardOutput();
    EXPECT_EQ(writer.exitStatus(), QProcess::NormalExit) << "the limit must not kill the program";
    EXPECT_EQ(writer.exitCode(), 0) << output.toStdString() << writer.readAllStandardError().toStdString();

    const ChildReport report = parse(output);
    ASSERT_TRUE(report.ready) << output.toStdString();
    ASSERT_EQ(report.failures.size(), 1) << output.toStdString();
    EXPECT_TRUE(report.failures[0].startsWith(u"failed 1 2 ")) << report.failures[0].toStdString();
    EXPECT_EQ(report.storedAfterFailure.value(1), 1) << "the running program still holds the text before";

    ChildReport afterRestart = report;
    afterRestart.writing.reset();
    checkStore(afterRestart, true);
    EXPECT_EQ(known.value(1), 1);
}

} // namespace
