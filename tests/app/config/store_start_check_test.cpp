// What start-up does with a damaged store file: asks, then keeps the file aside (moved for a new
// store, copied when the user quits), and never writes into it or deletes it.
#include "app/config/store_start_check.h"
#include "app/objectbox_model.h"

#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QDateTime>
#include <QFileInfo>
#include <QMap>
#include <functional>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Starts from a real store on disk that has been opened once and closed again. The tests then
// damage or remove its file, run the check with a fixed answer, and compare bytes and the
// questions asked.
class StoreStartCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        auto opened = openStore(folder());
        // Closed again below so that data.db exists as a whole file and this test no longer holds
        // the store when the check looks at it.
        ASSERT_TRUE(opened.ok()) << opened.error().toStdString();
        (*opened)->close();
    }

    QString folder() const { return home.path() + QStringLiteral("/pennova-writer"); }
    QString dataFile() const { return folder() + QStringLiteral("/data.db"); }

    // Overwrites the second page with bytes that are no page at all.
    void damage()
    {
        QFile f(dataFile());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(4096));
        // Bytes 4096 to 8191 become 0x5a while the first 4096 stay as they were, so the start of
        // the file still looks intact.
        f.write(QByteArray(4096, '\x5a'));
    }

    // Builds a check that gives the same answer to any question and records the question. The
    // clock is fixed at 2026-12-14 21:30:05, which makes the name of a kept file predictable:
    // data-damaged-20261214-213005.db. The callback captures the fixture, so the check must not
    // outlive it.
    StoreStartCheck checkAnswering(StoreStartCheck::Choice choice)
    {
        return StoreStartCheck(
            [this, choice](const QString& question) {
                questions << question;
                return choice;
            },
            [] { return QDateTime(QDate(2026, 12, 14), QTime(21, 30, 5)); });
    }

    QTemporaryDir home;
    QStringList questions;
};

TEST_F(StoreStartCheckTest, AWholeOrMissingStoreIsOpenedWithoutAQuestion)
{
    // Quit is the telling answer here: if the check asked after all, the run would fail and the
    // question would be recorded.
    auto whole = checkAnswering(StoreStartCheck::Choice::Quit).run(folder());
    ASSERT_TRUE(whole.ok());
    // A successful run carries a text for the user; an empty one means there is nothing to tell.
    EXPECT_EQ(*whole, QString());
    // Only the file goes and its folder stays. That counts as a new store and needs no notice,
    // unlike a missing folder.
    ASSERT_TRUE(QFile::remove(dataFile()));
    auto missing = checkAnswering(StoreStartCheck::Choice::Quit).run(folder());
    ASSERT_TRUE(missing.ok());
    EXPECT_EQ(*missing, QString()) << "the data folder is there, only its file is new";
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(StoreStartCheckTest, AMissingSavePathIsToldBeforeANewStoreIsMadeThere)
{
    // This folder is never created, so the data folder inside it is missing too. The outcome is
    // still a success, but its text names the missing path. No setRanBefore call is made here;
    // with false, the same state stays silent, as the table of start states below shows.
    const QString savePath = home.path() + QStringLiteral("/Documents");
    auto checked = checkAnswering(StoreStartCheck::Choice::Quit).run(savePath + QStringLiteral("/pennova-writer"));
    ASSERT_TRUE(checked.ok());
    EXPECT_TRUE(checked->startsWith(QStringLiteral("找不到存放数据的文件夹"))) << checked->toStdString();
    EXPECT_TRUE(checked->contains(QDir::toNativeSeparators(savePath))) << checked->toStdString();
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(StoreStartCheckTest, QuittingOnADamagedStoreKeepsACopyAndLeavesTheFileAsItWas)
{
    damage();
    // Read before the check runs, as the reference for both the original and the kept copy.
    const QByteArray damaged = fileBytes(dataFile());
    const QString kept = folder() + QStringLiteral("/data-damaged-20261214-213005.db");

    const auto outcome = checkAnswering(StoreStartCheck::Choice::Quit).run(folder());

    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].startsWith(QStringLiteral("数据文件已损坏"))) << questions[0].toStdString();
    EXPECT_TRUE(questions[0].contains(QDir::toNativeSeparators(kept))) << questions[0].toStdString();
    // Quitting is reported as an error so that no store gets opened afterwards; its text tells the
    // user where the copy lies.
    ASSERT_FALSE(outcome.ok());
    EXPECT_TRUE(outcome.error().contains(QDir::toNativeSeparators(kept))) << outcome.error().toStdString();
    EXPECT_EQ(fileBytes(dataFile()), damaged);
    EXPECT_EQ(fileBytes(kept), damaged);

    // The next start finds the same file and asks again; the first copy stays.
    const auto again = checkAnswering(StoreStartCheck::Choice::Quit).run(folder());
    // The fixed clock gives this run the same time stamp as the first, so the name for a copy is
    // already taken. The bytes kept under it must still be the damaged ones.
    EXPECT_FALSE(again.ok());
    EXPECT_EQ(questions.size(), 2);
    EXPECT_EQ(fileBytes(kept), damaged);
    EXPECT_EQ(fileBytes(dataFile()), damaged);
}

TEST_F(StoreStartCheckTest, StartingFreshMovesTheDamagedFileAsideAndANewStoreOpens)
{
    damage();
    const QByteArray damaged = fileBytes(dataFile());
    const QString kept = folder() + QStringLiteral("/data-damaged-20261214-213005.db");

    // Unlike quitting, this answer succeeds and moves the file: the bytes turn up under the kept
    // name and data.db is gone, which clears the way for a new store.
    EXPECT_TRUE(checkAnswering(StoreStartCheck::Choice::StartFresh).run(folder()).ok());
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(fileBytes(kept), damaged);
    EXPECT_FALSE(QFile::exists(dataFile()));

    auto fresh = openStore(folder());
    ASSERT_TRUE(fresh.ok()) << fresh.error().toStdString();
    (*fresh)->close();
    // Answers Quit this time, so a question would make the run fail as well as raise the count
    // above 1.
    EXPECT_TRUE(checkAnswering(StoreStartCheck::Choice::Quit).run(folder()).ok());
    EXPECT_EQ(questions.size(), 1) << "the new store is whole";
    EXPECT_EQ(fileBytes(kept), damaged);
}

} // namespace

namespace {

// chosenFolderProblem returns a text when the chosen folder cannot be used and nothing when its
// data folder is there. The test also makes sure that looking creates neither the chosen folder
// nor a store in it.
TEST(StoreStartCheckChosenFolder, AChosenFolderWithoutItsDataIsNamedAndNeverMade)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    struct Case {
        const char* what;
        QString folder;
        std::function<void()> prepare;
        QString problem; // part of the text; empty: none
    };
    const QString root = home.path();
    // The folders end with a slash, which is why "pennova-writer/data.db" can be appended to them
    // directly further down.
    const Case cases[] = {
        {"a folder with its data", root + QStringLiteral("/used/"),
         [&] { QDir().mkpath(root + QStringLiteral("/used/pennova-writer")); }, QString()},
        {"a missing folder (a drive not plugged in)", root + QStringLiteral("/drive/writing/"), [] {},
         QStringLiteral("找不到您选择的数据存储目录")},
        {"a folder without its data", root + QStringLiteral("/empty/"),
         [&] { QDir().mkpath(root + QStringLiteral("/empty")); }, QStringLiteral("没有“pennova-writer”文件夹")},
        {"a file where the data folder should be", root + QStringLiteral("/file/"),
         [&] {
             // A plain file takes the name of the data folder, so a check that merely asks whether
             // the name exists would wrongly accept it.
             QDir().mkpath(root + QStringLiteral("/file"));
             QFile f(root + QStringLiteral("/file/pennova-writer"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         QStringLiteral("没有“pennova-writer”文件夹")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        // Recorded after prepare and before the call, so a folder that was missing must still be
        // missing and one that was there must remain.
        const bool existed = QFileInfo::exists(c.folder);
        const auto problem = StoreStartCheck::chosenFolderProblem(c.folder);
        if (c.problem.isEmpty()) {
            EXPECT_FALSE(problem.has_value());
            // The remaining checks look at the text of a problem, and this row has none.
            continue;
        }
        ASSERT_TRUE(problem.has_value());
        EXPECT_TRUE(problem->contains(c.problem)) << problem->toStdString();
        EXPECT_TRUE(problem->contains(QDir::toNativeSeparators(c.folder))) << "the folder is named";
        EXPECT_EQ(QFileInfo::exists(c.folder), existed) << "looking creates nothing";
        EXPECT_FALSE(QFileInfo::exists(c.folder + QStringLiteral("pennova-writer/data.db")));
    }
}

} // namespace

namespace {

// Every file of a folder with its bytes.
QMap<QString, QByteArray> folderFiles(const QString& folder)
{
    // Hidden files are included, subfolders are not. A folder that does not exist gives an empty
    // map, which the rows without a data folder rely on.
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files.insert(name, fileBytes(QDir(folder).filePath(name)));
    return files;
}

// What start-up tells and does for each state of the data folder it can find: the check before
// opening, then the opening itself. The folder's write access is the row's answer to the check (a
// test that runs as root cannot make a folder read-only by its permission bits). Nothing already stored
// is ever changed or deleted; a damaged store is only copied aside when the user quits.
TEST(StoreStartStates, EachStateOfTheDataFolderIsToldAndNothingStoredChanges)
{
    // The kinds of message a state can lead to. Apart from Nothing, each is recognised below by
    // the opening words of a text or of a question.
    enum class Told { Nothing, MissingFolder, DamagedQuestion, Unwritable };
    struct Row {
        const char* what;
        bool ranBefore;
        std::function<void(const QString& folder)> prepare; // the folder is "<home>/Documents/pennova-writer"
        bool writable;
        Told told;
        // Whether a store ends up open. It is false as well when the check itself fails, since no
        // opening is tried then.
        bool opens;
    };
    // Also creates the missing parent folders, because openStore is given a path whose Documents
    // folder does not exist yet.
    auto makeStore = [](const QString& folder) {
        auto opened = openStore(folder);
        ASSERT_TRUE(opened.ok()) << opened.error().toStdString();
        (*opened)->close();
    };
    // Makes a whole store first, then overwrites 4096 bytes from offset 4096, so the file is a
    // real store with one spoilt page.
    auto damage = [makeStore](const QString& folder) {
        makeStore(folder);
        QFile f(folder + QStringLiteral("/data.db"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(4096));
        f.write(QByteArray(4096, '\x5a'));
    };
    auto staleLock = [](const QString& folder) {
        // A program killed while it held the folder: its process no longer exists.
        ASSERT_TRUE(writeFileBytes(folder + QStringLiteral("/data.lock"), "2147483000\nPennova\nhost\n"));
    };
    // The first two rows differ only in ranBefore: the same missing folder is silent on a first
    // start and told after an earlier run. The two read-only rows must give the same message, with
    // or without the leftover lock.
    const Row rows[] = {
        {"nominal: a first start without the Documents folder makes it silently", false, [](const QString&) {}, true,
         Told::Nothing, true},
        {"edge: an earlier run's folder is missing: told before a new store is made", true, [](const QString&) {},
         true, Told::MissingFolder, true},
        {"robustness: a zero-byte store is damaged, not a new store (AZeroByteStoreIsDamaged)", true,
         [](const QString& folder) {
             // No store is opened in this row, so the folder has to be made by hand before the
             // empty file can be written.
             ASSERT_TRUE(QDir().mkpath(folder));
             ASSERT_TRUE(writeFileBytes(folder + QStringLiteral("/data.db"), QByteArray()));
         },
         true, Told::DamagedQuestion, false},
        {"robustness: a damaged store", true, damage, true, Told::DamagedQuestion, false},
        {"robustness: a read-only folder", true, makeStore, false, Told::Unwritable, false},
        {"robustness: a read-only folder with a killed program's lock (AStaleLockInAReadOnlyFolderIsNotAnotherProgram)",
         true,
         [makeStore, staleLock](const QString& folder) {
             makeStore(folder);
             staleLock(folder);
         },
         false, Told::Unwritable, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString documents = home.path() + QStringLiteral("/Documents");
        const QString folder = documents + QStringLiteral("/pennova-writer");
        row.prepare(folder);
        // Taken after prepare and before the check, so it holds just what was already stored when
        // the start begins.
        const QMap<QString, QByteArray> before = folderFiles(folder);

        QStringList questions;
        // The third callback answers whether the folder can be written to, in place of a look at
        // the real folder, which stays writable throughout.
        StoreStartCheck check(
            [&questions](const QString& question) {
                questions << question;
                return StoreStartCheck::Choice::Quit;
            },
            [] { return QDateTime(QDate(2026, 12, 16), QTime(9, 0)); },
            [&row](const QString&) { return row.writable; });
        // Has to come before run, which uses it to decide whether a missing folder is worth
        // telling.
        check.setRanBefore(row.ranBefore);
        const auto checked = check.run(folder);
        // Holds what the user would read: the notice of a successful check or the error of a
        // failed one. If opening the store fails afterwards, that error replaces it.
        QString told = checked.ok() ? *checked : checked.error();
        bool opened = false;
        // Opening follows only a successful check. In the damaged and read-only rows the check has
        // already stopped the start.
        if (checked.ok()) {
            auto store = openStore(folder);
            opened = store.ok();
            if (store.ok())
                (*store)->close();
            else
                told = store.error();
        }

        EXPECT_EQ(opened, row.opens) << told.toStdString();
        // Comparing two truth values tests both directions: the text must appear in the row that
        // expects it and must be absent from the others. The checks for the question count and the
        // unwritable folder work alike.
        EXPECT_EQ(told.startsWith(QStringLiteral("找不到存放数据的文件夹")), row.told == Told::MissingFolder)
            << told.toStdString();
        EXPECT_EQ(questions.size(), row.told == Told::DamagedQuestion ? 1 : 0);
        if (row.told == Told::DamagedQuestion) {
            EXPECT_TRUE(questions.value(0).startsWith(QStringLiteral("数据文件已损坏"))) << questions.value(0).toStdString();
            EXPECT_TRUE(told.contains(QStringLiteral("原文件保持原样"))) << told.toStdString();
        }
        EXPECT_EQ(told.startsWith(QStringLiteral("数据文件夹无法写入（只读或没有权限）")), row.told == Told::Unwritable)
            << told.toStdString();
        // Matters most for the row with the leftover lock: the killed program must not be reported
        // as one that is still running.
        EXPECT_FALSE(told.contains(QStringLiteral("另一个 Pennova"))) << told.toStdString();
        if (row.told == Told::Nothing)
            EXPECT_TRUE(told.isEmpty()) << told.toStdString();

        const QMap<QString, QByteArray> after = folderFiles(folder);
        // Goes through the earlier files only, so new ones such as a fresh store or a kept copy
        // are allowed. In the two rows that open a store the folder was missing, so there is
        // nothing to compare.
        for (auto it = before.constBegin(); it != before.constEnd(); ++it)
            EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString() << " is kept as it was";
        // The clock of this test says 2026-12-16 09:00, so the copy is named
        // data-damaged-20261216-090000.db. For the zero-byte store value() would also give empty
        // bytes if the copy were absent, so the other damaged row is the one that proves the
        // copying.
        if (row.told == Told::DamagedQuestion)
            EXPECT_EQ(after.value(QStringLiteral("data-damaged-20261216-090000.db")), before.value(QStringLiteral("data.db")))
                << "a copy is kept aside";
    }
}

} // namespace
