// The store holder: the data folder under the save path, the process-wide handle and moving it.
#include "app/database/object_box.h"
#include "app/database/tables/write_chapter_box.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "platform/objectstore/box.h"
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ObjectBoxTest : public ::testing::Test {
protected:
    // The handle, the provider and the preferences outlive a test, so they are put back here.
    // Letting go of the handle also comes before the temporary folder is removed, since members
    // are destroyed after TearDown.
    void TearDown() override
    {
        setObjectBox(nullptr);
        ObjectBox::setSavePathProvider({});
        RvGlobal::reset();
    }
    // Only changes what the next ObjectBox::create sees; a store that is already open stays where
    // it is.
    void useSavePath(const QString& path)
    {
        ObjectBox::setSavePathProvider([path]() -> platform::Result<QString> { return path; });
    }
    // Writes through the process-wide handle, so setObjectBox must have been called first, and the
    // chapter lands in whichever store is current.
    static platform::Status putChapter(qint64 id)
    {
        WriteChapterBox c{.id = id, .name = u"章"_s};
        auto put = objectBox().store().box<WriteChapterBox>().put(c);
        return put ? platform::Status::success() : platform::Status::failure(put.error());
    }

    QTemporaryDir dir;
};

TEST_F(ObjectBoxTest, withoutASavedPathTheStoreOpensUnderTheDocumentsFolder)
{
    auto box = ObjectBox::create();
    ASSERT_TRUE(box.ok()) << box.error().toStdString();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ((*box)->store().directory(), QDir::cleanPath(documents + u"/pennova-writer"_s));
}

TEST_F(ObjectBoxTest, theSavedPathPreferenceChoosesTheFolderAndIsCreatedWhenMissing)
{
    ASSERT_TRUE(RvGlobal::init(dir.path() + u"/prefs"_s).ok());
    // Neither of the two nested folders exists yet, so finding data.db below them shows that the
    // whole path was made.
    const QString savePath = dir.path() + u"/写作/存档"_s;
    ASSERT_TRUE(RvSpUtil::setString(u"sp_key_of_save_path"_s, savePath).ok());
    auto box = ObjectBox::create();
    ASSERT_TRUE(box.ok()) << box.error().toStdString();
    EXPECT_EQ((*box)->store().directory(), savePath + u"/pennova-writer"_s);
    EXPECT_TRUE(QFileInfo::exists(savePath + u"/pennova-writer/data.db"_s));
}

TEST_F(ObjectBoxTest, movingTheSavePathSwitchesStoresAndCanMoveBack)
{
    const QString first = dir.path() + u"/a"_s;
    const QString second = dir.path() + u"/b"_s;
    useSavePath(first);
    auto a = ObjectBox::create();
    ASSERT_TRUE(a.ok());
    setObjectBox(*a);
    ASSERT_TRUE(putChapter(1).ok());

    // Creating again for the same path must hand back the very same object.
    auto same = ObjectBox::create();
    ASSERT_TRUE(same.ok()) << "the open folder is not opened a second time";
    EXPECT_EQ(same->get(), a->get());

    useSavePath(second);
    auto b = ObjectBox::create();
    ASSERT_TRUE(b.ok()) << b.error().toStdString();
    setObjectBox(*b);
    ASSERT_TRUE(putChapter(2).ok());
    // Chapter 1 was put into the store under /a, so the one under /b must not know it. The arrow
    // reaches through the result to the optional record.
    EXPECT_FALSE(objectBox().store().box<WriteChapterBox>().get(1)->has_value());
    EXPECT_TRUE(objectBox().store().box<WriteChapterBox>().get(2)->has_value());

    useSavePath(first);
    auto back = ObjectBox::create();
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    setObjectBox(*back);
    EXPECT_TRUE(objectBox().store().box<WriteChapterBox>().get(1)->has_value());
}

TEST_F(ObjectBoxTest, aFailedOpenLeavesTheHandleAsItWas)
{
    useSavePath(dir.path() + u"/a"_s);
    auto a = ObjectBox::create();
    ASSERT_TRUE(a.ok());
    setObjectBox(*a);

    // A plain file stands where a folder is needed, so the data folder cannot be made below it.
    QFile blocker(dir.path() + u"/notAFolder"_s);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    useSavePath(blocker.fileName());
    auto broken = ObjectBox::create();
    ASSERT_FALSE(broken.ok());
    EXPECT_FALSE(broken.error().isEmpty());
    // create does not touch the handle; only setObjectBox switches it. After the failure the first
    // store is therefore still current and still takes writes.
    EXPECT_EQ(&objectBox(), a->get());
    EXPECT_TRUE(putChapter(3).ok());
}

TEST_F(ObjectBoxTest, anErrorOfTheSavePathProviderIsPassedOn)
{
    ObjectBox::setSavePathProvider([] { return platform::Result<QString>::failure(u"无法确定文档文件夹"_s); });
    auto box = ObjectBox::create();
    ASSERT_FALSE(box.ok());
    EXPECT_EQ(box.error(), u"无法确定文档文件夹"_s);
}

} // namespace
