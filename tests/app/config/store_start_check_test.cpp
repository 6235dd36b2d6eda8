// What start-up does with a damaged store file: asks, then keeps the file aside (moved for a new
// store, copied when the user quits), and never writes into it or deletes it.
#include "app/config/store_start_check.h"
#include "app/objectbox_model.h"

#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class StoreStartCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        auto opened = openStore(folder());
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
        f.write(QByteArray(4096, '\x5a'));
    }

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
    auto whole = checkAnswering(StoreStartCheck::Choice::Quit).run(folder());
    ASSERT_TRUE(whole.ok());
    EXPECT_EQ(*whole, QString());
    ASSERT_TRUE(QFile::remove(dataFile()));
    auto missing = checkAnswering(StoreStartCheck::Choice::Quit).run(folder());
    ASSERT_TRUE(missing.ok());
    EXPECT_EQ(*missing, QString()) << "the data folder is there, only its file is new";
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(StoreStartCheckTest, AMissingSavePathIsToldBeforeANewStoreIsMadeThere)
{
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
    const QByteArray damaged = fileBytes(dataFile());
    const QString kept = folder() + QStringLiteral("/data-damaged-20261214-213005.db");

    const auto outcome = checkAnswering(StoreStartCheck::Choice::Quit).run(folder());

    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].startsWith(QStringLiteral("数据文件已损坏"))) << questions[0].toStdString();
    EXPECT_TRUE(questions[0].contains(QDir::toNativeSeparators(kept))) << questions[0].toStdString();
    ASSERT_FALSE(outcome.ok());
    EXPECT_TRUE(outcome.error().contains(QDir::toNativeSeparators(kept))) << outcome.error().toStdString();
    EXPECT_EQ(fileBytes(dataFile()), damaged);
    EXPECT_EQ(fileBytes(kept), damaged);

    // The next start finds the same file and asks again; the first copy stays.
    const auto again = checkAnswering(StoreStartCheck::Choice::Quit).run(folder());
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

    EXPECT_TRUE(checkAnswering(StoreStartCheck::Choice::StartFresh).run(folder()).ok());
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(fileBytes(kept), damaged);
    EXPECT_FALSE(QFile::exists(dataFile()));

    auto fresh = openStore(folder());
    ASSERT_TRUE(fresh.ok()) << fresh.error().toStdString();
    (*fresh)->close();
    EXPECT_TRUE(checkAnswering(StoreStartCheck::Choice::Quit).run(folder()).ok());
    EXPECT_EQ(questions.size(), 1) << "the new store is whole";
    EXPECT_EQ(fileBytes(kept), damaged);
}

} // namespace

namespace {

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
    const Case cases[] = {
        {"a folder with its data", root + QStringLiteral("/used/"),
         [&] { QDir().mkpath(root + QStringLiteral("/used/pennova-writer")); }, QString()},
        {"a missing folder (a drive not plugged in)", root + QStringLiteral("/drive/writing/"), [] {},
         QStringLiteral("找不到您选择的数据存储目录")},
        {"a folder without its data", root + QStringLiteral("/empty/"),
         [&] { QDir().mkpath(root + QStringLiteral("/empty")); }, QStringLiteral("没有“pennova-writer”文件夹")},
        {"a file where the data folder should be", root + QStringLiteral("/file/"),
         [&] {
             QDir().mkpath(root + QStringLiteral("/file"));
             QFile f(root + QStringLiteral("/file/pennova-writer"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         QStringLiteral("没有“pennova-writer”文件夹")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        const bool existed = QFileInfo::exists(c.folder);
        const auto problem = StoreStartCheck::chosenFolderProblem(c.folder);
        if (c.problem.isEmpty()) {
            EXPECT_FALSE(problem.has_value());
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
