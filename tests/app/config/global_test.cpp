/*
 * Checks the folders, built-in background pictures and custom font that Global manages, using real
 * files. The fixture points TMPDIR at a folder of its own and opens fresh preferences, so the
 * paths Global returns lie inside that folder and can be emptied or spoilt at will. The picture
 * tests bring the folder into a chosen state, call unZipBgPic and look at what is there
 * afterwards. The font tests store a name first and then call initFont, which either loads the
 * font, drops the stored name or fails.
 */
#include "app/config/global.h"

#include "app/utils/account_util.h"
#include "app/utils/write_sp_util.h"
#include "support/scoped_env.h"
#include "lumenkit/config/rv_global.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <functional>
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
        // Has to be set before a test asks Global for a path, as the expected paths are built from
        // temp.
        tmpDir.emplace("TMPDIR", temp.path().toUtf8());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
    }
    void TearDown() override
    {
        RvGlobal::reset();
        tmpDir.reset();
    }

    // Builds the expected form of a folder path: native separators and one at the end, so callers
    // can append a file name directly.
    QString tempPath(const QString& name) const { return QDir::toNativeSeparators(temp.path() + "/" + name + "/"); }

    // Static so that the capture-free lambdas in the case tables can call it. The files are empty
    // and their names, such as old_0.png, match no built-in picture.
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
    // Optional because the variable is set in SetUp, once temp is known to be valid, and released
    // in TearDown.
    std::optional<ScopedEnv> tmpDir;
};

TEST_F(GlobalTest, FoldersEndWithASeparatorAndAreCreated)
{
    struct Row {
        const char* name;
        QString path;
        QString expected;
    };
    // The paths are fetched while the table is built, so the folders must already exist when the
    // loop looks for them.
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
    // The path is stored without a final separator; getDocumentPath has to return it with one.
    ASSERT_TRUE(WriteSpUtil::setSavePath(temp.path() + "/store").ok());
    const QString covers = Global::getCoverImagePath();
    EXPECT_EQ(covers, QDir::toNativeSeparators(temp.path() + "/store/Pennova/cover/"));
    EXPECT_TRUE(QDir(covers).exists());
    EXPECT_EQ(Global::getDocumentPath(), QDir::toNativeSeparators(temp.path() + "/store/"));
}

TEST_F(GlobalTest, UnpacksThePicturesWhenOneOfTheirNamesIsMissingOrEmpty)
{
    struct Case {
        const char* what;
        std::function<void(const QString& folder)> prepare;
    };
    // The cases leave the folder incomplete in different ways. Twenty files under other names show
    // that counting files is not enough to call the set complete.
    const Case cases[] = {
        {"an empty folder", [](const QString&) {}},
        {"twenty older pictures under other names",
         [](const QString& folder) { fill(folder, 20, 0); }},
        {"all but one", [](const QString& folder) {
             ASSERT_TRUE(Global::unZipBgPic().ok());
             ASSERT_TRUE(QFile::remove(QDir(folder).filePath("07.webp")));
         }},
        {"one cut short to nothing", [](const QString& folder) {
             ASSERT_TRUE(Global::unZipBgPic().ok());
             // Opening with Truncate leaves 20.webp at zero bytes, so its name is present but its
             // content is gone.
             QFile cut(QDir(folder).filePath("20.webp"));
             ASSERT_TRUE(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = Global::getBgPicPath();
        // getBgPicPath has just created the folder and an earlier case may have filled it, so it
        // is removed and made again empty.
        ASSERT_TRUE(QDir(folder).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(folder));
        c.prepare(folder);
        // Confirms that the case really is incomplete; otherwise the unpacking below could pass
        // without doing anything.
        ASSERT_FALSE(Global::isBgPicUnpacked(folder));

        ASSERT_TRUE(Global::unZipBgPic().ok());
        EXPECT_EQ(Global::bgPicPath, folder);
        EXPECT_TRUE(Global::isBgPicUnpacked(folder));
        for (const QString& name : Global::builtInBgPicNames()) {
            QImageReader picture(QDir(folder).filePath(name));
            EXPECT_TRUE(picture.canRead()) << name.toStdString() << " is a picture Qt reads";
        }
    }
}

TEST_F(GlobalTest, LeavesAFolderHoldingEveryPictureAlone)
{
    const QString folder = Global::getBgPicPath();
    ASSERT_TRUE(Global::unZipBgPic().ok());
    const QString first = QDir(folder).filePath("01.webp");
    // The real picture is swapped for a 4-byte file of the same name. If unpacking ran again, the
    // size would no longer be 4. The extra files and folder added below must not trigger it
    // either.
    ASSERT_TRUE(QFile::remove(first));
    QFile own(first);
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("mine");
    own.close();
    fill(folder, 3, 1);

    ASSERT_TRUE(Global::unZipBgPic().ok());
    EXPECT_EQ(QFileInfo(first).size(), 4) << "a folder with every name is not unpacked again";
}

TEST(GlobalBuiltInPictures, AreTwentyWebpNamesInOrder)
{
    const QStringList names = Global::builtInBgPicNames();
    ASSERT_EQ(names.size(), Global::kBuiltInBgPicCount);
    EXPECT_EQ(names.first(), "01.webp");
    EXPECT_EQ(names.last(), "20.webp");
    // The names have two digits, so 09.webp is built in while 9.webp is not.
    EXPECT_TRUE(Global::isBuiltInBgPic("09.webp"));
    EXPECT_FALSE(Global::isBuiltInBgPic("9.webp"));
    EXPECT_FALSE(Global::isBuiltInBgPic("bg_09.png"));
}

TEST_F(GlobalTest, TakesTheBackupKindWhilePreparingThePictures)
{
    ASSERT_TRUE(AccountUtils::setBackupCloudPanType(1).ok());
    // Besides unpacking, this call copies the stored backup kind into Global::backupCloudPanType,
    // so the preference has to be set first.
    ASSERT_TRUE(Global::unZipBgPic().ok());
    EXPECT_EQ(Global::backupCloudPanType, 1);
}

TEST_F(GlobalTest, AFontWhoseFileIsGoneIsForgotten)
{
    ASSERT_TRUE(AccountUtils::setCustomFontName("楷体.ttf").ok());
    // No such file was put in the fonts folder. That counts as success, and the stored name is
    // cleared.
    EXPECT_TRUE(Global::initFont().ok());
    EXPECT_TRUE(AccountUtils::getCustomFontName().isEmpty());
    EXPECT_TRUE(Global::fontFamilyOf("楷体.ttf").isEmpty());
}

TEST_F(GlobalTest, AStoredFontNameThatIsNoPlainFileNameIsForgotten)
{
    // Another device's backup can carry any text: none of these may reach outside the fonts folder,
    // even where a file lies at the path it names.
    QFile outside(temp.filePath("outside.ttf"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    // The fonts folder lies directly under temp, so "../outside.ttf" leads to the file just made,
    // and the last entry names it by its absolute path.
    for (const QString name : {QStringLiteral("../outside.ttf"), QStringLiteral(".."), QStringLiteral("sub/x.ttf"),
                               QStringLiteral("..\\outside.ttf"), temp.filePath("outside.ttf")}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(AccountUtils::setCustomFontName(name).ok());
        EXPECT_TRUE(Global::initFont().ok());
        EXPECT_TRUE(AccountUtils::getCustomFontName().isEmpty());
        EXPECT_TRUE(Global::fontFamilyOf(name).isEmpty());
    }
}

TEST_F(GlobalTest, LoadsTheCustomFontFromTheFontsFolder)
{
    // The family name expected below belongs to this very font, so the test is skipped on systems
    // without it.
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
    // The file exists under a plain name, so neither reason for forgetting the name applies. The
    // content is no font, so initFont has to fail and record no family.
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a font");
    junk.close();
    ASSERT_TRUE(AccountUtils::setCustomFontName("broken.ttf").ok());
    EXPECT_FALSE(Global::initFont().ok());
    EXPECT_TRUE(Global::fontFamilyOf("broken.ttf").isEmpty());
}

} // namespace
