// What start-up does with a damaged store file: asks, then keeps the file aside (moved for a new
// store, copied when the user quits), and never writes into it or deletes it.
#include "app/config/store_start_check.h"
#include "app/objectbox_model.h"

#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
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
