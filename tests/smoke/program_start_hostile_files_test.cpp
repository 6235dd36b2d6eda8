// Starts the built program on files that an earlier crash, a full disk or another program left
// broken: a damaged store, a preferences file that is a folder, empty or not JSON, a Documents
// folder that is gone, a data folder or store file that may not be written. Each start says what
// it found in Chinese and loses nothing that was stored.
#include "program_start_fixture.h"

#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace program_start;

// Adds to the ProgramStart fixture the path of the preferences backup and a run that must end
// without help. The tests share one pattern: get good files on disk, stop the program, break one
// thing, start again, then compare the printed text and the stored data with what was there
// before.
class HostileStart : public ProgramStart {
protected:
    QString backupFile() const { return home.path() + "/.local/share/Pennova/Pennova/shared_preferences_backup.json"; }

    // Waits for the program to end by itself, and gives what it said.
    QString runToItsEnd()
    {
        program.start(PENNOVA_BINARY, {});
        // A program that fails to start and one that stays open past 20 seconds both fail here.
        // The empty text returned makes the caller's message checks fail too. ADD_FAILURE is used
        // because gtest's fatal ASSERT macros only work in functions that return void.
        if (!program.waitForStarted(10000) || !program.waitForFinished(20000)) {
            ADD_FAILURE() << "the program must end by itself instead of showing an empty window";
            return {};
        }
        // Death by a signal counts as CrashExit, so a crash after the right message was printed
        // still fails.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_NE(program.exitCode(), 0);
        return QString::fromLocal8Bit(program.readAll());
    }
};

struct StoreDamage {
    const char* what;
    // Takes the bytes by value, so each case damages its own copy and starts from the same good
    // store.
    std::function<QByteArray(QByteArray)> change;
};

TEST_F(HostileStart, ADamagedStoreIsReportedKeptAsideUnchangedAndTheProgramQuitsWithoutAnAnswer)
{
    // The first case overwrites a page near the middle: with 11 pages (45056 bytes), 11 / 2 gives
    // page 5, bytes 20480 to 24575. The second keeps whole pages from the start: half is 22528,
    // rounded down to 20480, so pages 0 to 4 stay.
    const StoreDamage cases[] = {
        {"random bytes over a page",
         [](QByteArray b) {
             const qsizetype page = b.size() / 4096 / 2;
             // The filler depends only on the offset, so each run of the test writes the same
             // damage.
             for (qsizetype i = page * 4096; i < (page + 1) * 4096; ++i)
                 b[i] = char((i * 7919) % 251);
             return b;
         }},
        {"cut to half its length", [](QByteArray b) { return b.left(b.size() / 2 / 4096 * 4096); }},
    };
    startAndSettle();
    stop();
    const QByteArray whole = fileBytes(dataFile());
    // With more than eight pages the overwritten page is number 4 or later, never the first one.
    ASSERT_GT(whole.size(), 8 * 4096);

    for (const StoreDamage& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray damaged = c.change(whole);
        ASSERT_TRUE(writeFileBytes(dataFile(), damaged));
        // Clears the copies kept by the case before, which would break the count of exactly one
        // below.
        for (const QString& kept : QDir(dataFolder()).entryList({"data-damaged-*"}))
            ASSERT_TRUE(QFile::remove(dataFolder() + "/" + kept));

        const QString said = runToItsEnd();
        EXPECT_TRUE(said.contains("数据文件已损坏")) << said.toStdString();
        EXPECT_EQ(fileBytes(dataFile()), damaged) << "the damaged file is neither changed nor removed";
        const QStringList kept = QDir(dataFolder()).entryList({"data-damaged-*.db"});
        ASSERT_EQ(kept.size(), 1) << kept.join(", ").toStdString();
        // The test knows only the start and ending of the copy's name, so it takes the name found
        // on disk and expects the message to show it.
        EXPECT_TRUE(said.contains(kept[0])) << said.toStdString();
        EXPECT_EQ(fileBytes(dataFolder() + "/" + kept[0]), damaged);
    }
}

struct PreferencesDamage {
    const char* what;
    // Works on the path, not on bytes, because one case puts a folder in the file's place. An
    // ASSERT failing inside leaves only the lambda; the test goes on but is marked failed.
    std::function<void(const QString& file)> apply;
    // Chooses the check on the kept-aside item; when true, keptAside is not looked at.
    bool keptAsFolder;
    QByteArray keptAside; // what the kept-aside file holds
};

TEST_F(HostileStart, ABrokenPreferencesFileIsReportedKeptAsideAndRestoredFromItsBackup)
{
    const PreferencesDamage cases[] = {
        {"not JSON", [](const QString& file) { ASSERT_TRUE(writeFileBytes(file, "{\"lastWindowWidth\": 9")); }, false,
         "{\"lastWindowWidth\": 9"},
        {"empty", [](const QString& file) { ASSERT_TRUE(writeFileBytes(file, "")); }, false, ""},
        {"a folder",
         [](const QString& file) {
             // The file has to go first, since a folder cannot be made where a file stands. The
             // inner folder later shows that the contents were kept too.
             ASSERT_TRUE(QFile::remove(file));
             ASSERT_TRUE(QDir().mkpath(file + "/inside"));
         },
         true, ""},
    };
    ASSERT_TRUE(QDir().mkpath(QFileInfo(preferencesFile()).path()));
    const QByteArray stored = R"({"sp_key_of_history_max_qty": 42})";

    for (const PreferencesDamage& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeFileBytes(preferencesFile(), stored));
        // Without this, the wait below could be met by the backup from the case before. The result
        // is ignored because there may be no backup yet.
        QFile::remove(backupFile());
        // A start on the good file makes its backup copy.
        program.start(PENNOVA_BINARY, {});
        ASSERT_TRUE(program.waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return fileBytes(backupFile()) == stored; }, 15000));
        // Waits until the store has been filled, so that rows written late by a first start do not
        // show up as a difference in the final comparison.
        ASSERT_TRUE(QTest::qWaitFor([&] { return countRows(dataFile(), "AutoReplaceBox") > 0; }, 15000));
        stop();
        program.readAll();
        const QStringList storeBefore = dumpStore(dataFile());

        c.apply(preferencesFile());
        program.start(PENNOVA_BINARY, {});
        ASSERT_TRUE(program.waitForStarted(10000));
        QByteArray said;
        // readAll() empties the buffer, so the pieces are added up; a message split over two reads
        // is still found.
        EXPECT_TRUE(QTest::qWaitFor([&] { return (said += program.readAll()).contains("设置文件"); }, 15000));
        stop();
        said += program.readAll();
        const QString text = QString::fromLocal8Bit(said);
        EXPECT_TRUE(text.contains("设置文件无法读取") && text.contains("已从备份恢复")) << text.toStdString();
        // Text that is still not JSON gives a null document and toInt() gives 0, so that fails
        // here as well.
        EXPECT_EQ(QJsonDocument::fromJson(fileBytes(preferencesFile()))["sp_key_of_history_max_qty"].toInt(), 42)
            << "the settings come back from the backup copy";
        const QString aside = preferencesFile() + ".corrupt";
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(aside))) << text.toStdString();
        if (c.keptAsFolder) {
            EXPECT_TRUE(QFileInfo(aside + "/inside").isDir());
        } else {
            EXPECT_EQ(fileBytes(aside), c.keptAside);
        }
        EXPECT_EQ(dumpStore(dataFile()), storeBefore) << "the store is not touched";
        // The kept-aside item is a folder in one case and a file in the others, so both removals
        // are tried. The name is the same each time and must be free for the next case.
        QDir(aside).removeRecursively();
        QFile::remove(aside);
    }
}

TEST_F(HostileStart, AMissingDocumentsFolderIsToldAndMadeAnewLeavingTheMovedDataAlone)
{
    startAndSettle();
    stop();
    program.readAll();
    const QString moved = home.path() + "/Documents-moved";
    ASSERT_TRUE(QDir().rename(home.path() + "/Documents", moved));
    // The path is spelled out because dataFile() still points to the old place under Documents.
    const QStringList before = dumpStore(moved + "/pennova-writer/data.db");
    // Two empty dumps would compare equal at the end and prove nothing.
    ASSERT_FALSE(before.isEmpty());

    program.start(PENNOVA_BINARY, {});
    ASSERT_TRUE(program.waitForStarted(10000));
    QByteArray said;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (said += program.readAll()).contains("找不到存放数据的文件夹"); }, 15000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return countRows(dataFile(), "AutoReplaceBox") > 0; }, 15000));
    stop();
    EXPECT_TRUE(QString::fromLocal8Bit(said).contains(QDir::toNativeSeparators(home.path() + "/Documents")));
    EXPECT_EQ(dumpStore(moved + "/pennova-writer/data.db"), before);
}

// Folders and files that may not be written stop only an ordinary user, so the program runs as
// one ("nobody") when the tests run as the superuser.
class ReadOnlyStart : public HostileStart {
protected:
    void SetUp() override
    {
        HostileStart::SetUp();
        if (::geteuid() != 0)
            return;
        if (!othersMayRun(PENNOVA_BINARY))
            GTEST_SKIP() << "the user 'nobody' cannot reach the built program here (a folder on its path is "
                            "closed to other users, as a checkout under a private temporary folder is)";
        // Only the two folders themselves change owner. What the program creates in them later
        // belongs to the same user, because it runs as that user.
        for (const QString& root : {home.path(), temp.path()})
            ASSERT_EQ(::chown(root.toLocal8Bit().constData(), kNobody, kNobody), 0);
        // Runs in the child before the program is loaded. Groups and group id are dropped first,
        // since after setuid() the process no longer has the right to change them. If a step fails
        // the child ends, so the program never runs as the superuser.
        program.setChildProcessModifier([] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                ::_exit(126);
        });
    }
    static constexpr uid_t kNobody = 65534;

    // Whether a user other than the owner may open every folder on the program's path and run it.
    static bool othersMayRun(const QString& program)
    {
        struct stat info {};
        if (::stat(program.toLocal8Bit().constData(), &info) != 0 || !(info.st_mode & S_IXOTH))
            return false;
        // Climbs from the program's folder to the root: for /a/b/prog it looks at /a/b, /a and /.
        // One folder without the execute bit for others is enough to block the way.
        for (QDir dir = QFileInfo(program).absoluteDir();; ) {
            if (::stat(dir.absolutePath().toLocal8Bit().constData(), &info) != 0 || !(info.st_mode & S_IXOTH))
                return false;
            if (dir.isRoot() || !dir.cdUp())
                return true;
        }
    }
};

struct ReadOnlyCase {
    const char* what;
    bool folderReadOnly; // else only the store's file
    const char* message;
};

TEST_F(ReadOnlyStart, AStoreThatMayNotBeWrittenEndsTheStartWithAMessageAndStaysAsItWas)
{
    const ReadOnlyCase cases[] = {
        {"read-only data folder", true, "数据文件夹无法写入"},
        {"read-only store file", false, "数据文件是只读的"},
    };
    startAndSettle();
    stop();
    program.readAll();
    const QByteArray whole = fileBytes(dataFile());
    ASSERT_FALSE(whole.isEmpty());

    for (const ReadOnlyCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = c.folderReadOnly ? dataFolder() : dataFile();
        // Mode 0555 leaves the folder readable but lets no file be created in it, while the
        // store's file keeps its own mode. Mode 0444 does the reverse.
        ASSERT_EQ(::chmod(target.toLocal8Bit().constData(), c.folderReadOnly ? 0555 : 0444), 0);
        // A failure in here does not abort the test, so the line after it still gives the write
        // permission back for the next case.
        const QString said = runToItsEnd();
        ::chmod(target.toLocal8Bit().constData(), c.folderReadOnly ? 0755 : 0644);
        EXPECT_TRUE(said.contains("无法打开数据") && said.contains(c.message)) << said.toStdString();
        EXPECT_EQ(fileBytes(dataFile()), whole);
    }
}

} // namespace
