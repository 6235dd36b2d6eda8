#include "app/config/global.h"

#include "app/utils/account_util.h"
#include "app/utils/write_sp_util.h"
#include "support/scoped_env.h"
#include "lumenkit/config/rv_global.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <gtest/gtest.h>

namespace {

// A temporary folder of its own (TMPDIR) and a fresh preferences store for each test.
class GlobalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        ASSERT_TRUE(prefs.isValid());
        tmpDir.emplace("TMPDIR", temp.path().toUtf8());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
    }
    void TearDown() override
    {
        RvGlobal::reset();
        tmpDir.reset();
    }

    QString tempPath(const QString& name) const { return QDir::toNativeSeparators(temp.path() + "/" + name + "/"); }

    static void fill(const QString& folder, int files, int folders)
    {
        QDir dir(folder);
        for (int i = 0; i < files; ++i) {
            QFile f(dir.filePath(QString("old_%1.png").arg(i)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        for (int i = 0; i < folders; ++i)
            ASSERT_TRUE(dir.mkdir(QString("dir_%1").arg(i)));
    }

    QTemporaryDir temp;
    QTemporaryDir prefs;
    std::optional<ScopedEnv> tmpDir;
};

TEST_F(GlobalTest, FoldersEndWithASeparatorAndAreCreated)
{
    struct Row {
        const char* name;
        QString path;
        QString expected;
    };
    const Row rows[] = {
        {"fonts", Global::getFontPath(), tempPath("fonts")},
        {"background pictures", Global::getBgPicPath(), tempPath("bg_pic")},
        {"unzip", Global::getTempUnZipPath(), tempPath("unzip")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.path, row.expected);
        EXPECT_TRUE(QDir(row.path).exists());
    }
}

TEST_F(GlobalTest, CoversLiveUnderTheChosenStorageFolder)
{
    ASSERT_TRUE(WriteSpUtil::setSavePath(temp.path() + "/store").ok());
    const QString covers = Global::getCoverImagePath();
    EXPECT_EQ(covers, QDir::toNativeSeparators(temp.path() + "/store/Pennova/cover/"));
    EXPECT_TRUE(QDir(covers).exists());
    EXPECT_EQ(Global::getDocumentPath(), QDir::toNativeSeparators(temp.path() + "/store/"));
}

TEST_F(GlobalTest, UnpacksThePicturesWhenTheFolderHoldsFewerThanTwentyEntries)
{
    const QString folder = Global::getBgPicPath();
    fill(folder, 17, 1); // with the stale picture below: 19 entries
    QFile stale(QDir(folder).filePath("bg_01.png"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    ASSERT_FALSE(Global::isBgPicUnpacked(folder));

    ASSERT_TRUE(Global::unZipBgPic().ok());
    EXPECT_EQ(Global::bgPicPath, folder);
    EXPECT_GT(QFileInfo(QDir(folder).filePath("bg_01.png")).size(), 0) << "unpacked over the file of the same name";
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath("bg_20.png")));
    EXPECT_TRUE(Global::isBgPicUnpacked(folder));
}

TEST_F(GlobalTest, LeavesAFolderOfTwentyEntriesOfAnyKindAlone)
{
    const QString folder = Global::getBgPicPath();
    fill(folder, 15, 5);
    ASSERT_TRUE(Global::isBgPicUnpacked(folder));
    ASSERT_TRUE(Global::unZipBgPic().ok());
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath("bg_01.png")));
}

TEST_F(GlobalTest, TakesTheBackupKindWhilePreparingThePictures)
{
    ASSERT_TRUE(AccountUtils::setBackupCloudPanType(1).ok());
    ASSERT_TRUE(Global::unZipBgPic().ok());
    EXPECT_EQ(Global::backupCloudPanType, 1);
}

TEST_F(GlobalTest, AFontWhoseFileIsGoneIsForgotten)
{
    ASSERT_TRUE(AccountUtils::setCustomFontName("楷体.ttf").ok());
    EXPECT_TRUE(Global::initFont().ok());
    EXPECT_TRUE(AccountUtils::getCustomFontName().isEmpty());
    EXPECT_TRUE(Global::fontFamilyOf("楷体.ttf").isEmpty());
}

TEST_F(GlobalTest, LoadsTheCustomFontFromTheFontsFolder)
{
    const QString source = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!QFileInfo::exists(source))
        GTEST_SKIP() << "no test font installed";
    ASSERT_TRUE(QFile::copy(source, Global::getFontPath() + "mine.ttf"));
    ASSERT_TRUE(AccountUtils::setCustomFontName("mine.ttf").ok());
    ASSERT_TRUE(Global::initFont().ok());
    EXPECT_EQ(Global::fontFamilyOf("mine.ttf"), "DejaVu Sans");
    EXPECT_EQ(AccountUtils::getCustomFontName(), "mine.ttf");
}

TEST_F(GlobalTest, AnUnreadableFontFileFailsWithoutForgettingTheChoice)
{
    QFile junk(Global::getFontPath() + "broken.ttf");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a font");
    junk.close();
    ASSERT_TRUE(AccountUtils::setCustomFontName("broken.ttf").ok());
    EXPECT_FALSE(Global::initFont().ok());
    EXPECT_TRUE(Global::fontFamilyOf("broken.ttf").isEmpty());
}

} // namespace
