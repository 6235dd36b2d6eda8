// Starts the built program offscreen with a fresh home and temporary folder and checks what the
// start-up leaves behind, and that a start-up step that cannot succeed ends the program with an
// error instead of leaving an empty window.
#include "program_start_fixture.h"
#include "support/signal_process.h"
#include "support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

namespace {

using namespace program_start;

// HOME and TMPDIR point at the fixture's own new folders, so the data folder and the pictures
// found there can only come from this start.
TEST_F(ProgramStart, CreatesTheDataFolderUnderDocumentsAndUnpacksTheBackgroundPictures)
{
    program.start(PENNOVA_BINARY, {});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString dataFolder = home.path() + "/Documents/pennova-writer";
    const QString pictures = temp.path() + "/bg_pic";
    ASSERT_TRUE(waitUntil([&] { return QDir(dataFolder).exists(); }, 10000)) << "QDir(dataFolder).exists()";
    // A missing folder lists no files, so this one wait covers both the making of the folder and
    // the unpacking into it.
    ASSERT_TRUE(waitUntil([&] { return QDir(pictures).entryList(QDir::Files).size() >= 20; }, 10000)) << "QDir(pictures).entryList(QDir::Files).size() >= 20";
    EXPECT_EQ(program.state(), QProcess::Running);

    signalProcess(program, SIGTERM);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 0);
}

// A first start makes the Documents folder without a word; a start after an earlier run (its
// preferences are there) tells of the missing folder, in case the writing lies elsewhere now.
TEST_F(ProgramStart, AFirstStartMakesTheMissingDataFolderSilently)
{
    struct Case {
        const char* what;
        // Decides whether a preferences file is written before the start, and is also the expected
        // answer to whether the message appears.
        bool earlierRun;
    };
    const Case cases[] = {{"a first start", false}, {"a start after an earlier run", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases share one home, so the Documents folder made by the first start has to go, or
        // the second would find nothing missing. The path stays the same because the program's
        // environment already names it.
        ASSERT_TRUE(QDir(home.path()).removeRecursively() && QDir().mkpath(home.path()));
        if (c.earlierRun) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(preferencesFile()).path()));
            // The file object ends with this block, which writes out and closes the preferences
            // before the program starts.
            QFile prefs(preferencesFile());
            ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
            prefs.write(QJsonDocument(QJsonObject{{"lastWindowWidth", 900}}).toJson());
        }
        program.start(PENNOVA_BINARY, {});
        ASSERT_TRUE(program.waitForStarted(10000));
        ASSERT_TRUE(waitUntil([&] { return QDir(dataFolder()).exists(); }, 10000));
        signalProcess(program, SIGTERM);
        ASSERT_TRUE(program.waitForFinished(10000));
        const QString said = QString::fromLocal8Bit(program.readAll());
        // One check serves both cases: with earlierRun false the message must be absent, with true
        // it must be present.
        EXPECT_EQ(said.contains("找不到存放数据的文件夹"), c.earlierRun) << said.toStdString();
    }
}

TEST_F(ProgramStart, EndsWithAnErrorWhenTheDataFolderCannotBeMade)
{
    // A file where the Documents folder should be: nothing can be stored under it.
    QFile blocker(home.path() + "/Documents");
    // Opening for writing creates an empty file, and no folder can then be made at or below that
    // path.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    program.start(PENNOVA_BINARY, {});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(program.waitForFinished(15000)) << "the program must not stay open with an empty window";
    // The exit code means something only after a normal exit, so a crash is ruled out before the
    // code is compared with 0.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(program.exitCode(), 0);
    EXPECT_TRUE(QString::fromLocal8Bit(program.readAll()).contains("无法打开数据"));
}

TEST_F(ProgramStart, AChosenStorageFolderWithoutItsDataEndsTheStartNamingItInsteadOfStartingEmpty)
{
    struct Case {
        const char* what;
        QString folder;
        // Whether the test makes the folder before the start, and so whether it must be there
        // afterwards.
        bool exists;
    };
    const Case cases[] = {
        {"missing (a drive not plugged in)", home.path() + "/drive/writing", false},
        {"present but without its data folder", home.path() + "/emptied", true},
    };
    ASSERT_TRUE(QDir().mkpath(QFileInfo(preferencesFile()).path()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.exists)
            ASSERT_TRUE(QDir().mkpath(c.folder));
        QFile prefs(preferencesFile());
        ASSERT_TRUE(prefs.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The stored path ends with a slash, while the message is searched for the path without
        // it, which matches either form.
        prefs.write(QJsonDocument(QJsonObject{{"sp_key_of_save_path", c.folder + "/"}}).toJson());
        // Unlike a file in an inner block, this one lives until the end of the round, so it must
        // be closed here for the program to read the whole text.
        prefs.close();

        program.start(PENNOVA_BINARY, {});
        ASSERT_TRUE(program.waitForStarted(10000));
        ASSERT_TRUE(program.waitForFinished(15000)) << "the program must not go on with an empty store";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_NE(program.exitCode(), 0);
        const QString said = QString::fromLocal8Bit(program.readAll());
        EXPECT_TRUE(said.contains("无法打开数据") && said.contains(QDir::toNativeSeparators(c.folder)))
            << said.toStdString();
        EXPECT_EQ(QFileInfo::exists(c.folder), c.exists) << "the chosen folder is not made";
        EXPECT_FALSE(QFileInfo::exists(c.folder + "/pennova-writer"));
        // The home is not emptied between the rounds, so a store made in the default place by
        // either start would show here.
        EXPECT_FALSE(QFileInfo::exists(dataFolder())) << "nor is a store made elsewhere";
    }
}

TEST_F(ProgramStart, ASecondProgramOnTheSameDataEndsWithAMessageAndLeavesTheFirstsDataAlone)
{
    const QString dataFile = home.path() + "/Documents/pennova-writer/data.db";
    program.start(PENNOVA_BINARY, {});
    ASSERT_TRUE(program.waitForStarted(10000));
    // The last default rows written at start-up are the auto-replace rule's.
    ASSERT_TRUE(waitUntil([&] { return countRows(dataFile, "AutoReplaceBox") > 0; }, 15000)) << "countRows(dataFile, \"AutoReplaceBox\") > 0";
    // The dump covers every table in a fixed order, by name and then by rowid, so one row added,
    // changed or removed makes the later comparisons fail. Taken before the default rows were
    // complete, it would differ through the first program's own writing.
    const QStringList before = dumpStore(dataFile);
    // An unreadable store dumps as an empty list, and two empty lists would compare equal; this
    // proves that the dump holds rows.
    ASSERT_GT(countRows(dataFile, "FastEditCharBox"), 0);

    QProcess second;
    // The same environment means the same home, which leads the second program to the first one's
    // data.
    second.setProcessEnvironment(program.processEnvironment());
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(PENNOVA_BINARY, {});
    ASSERT_TRUE(second.waitForStarted(10000));
    ASSERT_TRUE(second.waitForFinished(15000)) << "the second program must not stay open";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(second.exitCode(), 0);
    const QString said = QString::fromLocal8Bit(second.readAll());
    EXPECT_TRUE(said.contains("无法打开数据") && said.contains("正被另一个 Pennova 使用")) << said.toStdString();

    EXPECT_EQ(program.state(), QProcess::Running) << "the first program goes on";
    // Compared while the first program still runs, so a change made by the second start is not
    // mixed up with what the shutdown writes.
    EXPECT_EQ(dumpStore(dataFile), before);

    signalProcess(program, SIGTERM);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(dumpStore(dataFile), before) << "what the first program stored survives its end";
}

} // namespace
