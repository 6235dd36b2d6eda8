// The copy of a whole store into another folder: the copy holds every row and opens on its own;
// a folder that cannot take it keeps nothing of a half-made copy, and the store copied from is
// never changed.
#include "test_records.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace objectstore_test {
namespace {

using StoreCopyTest = StoreFixture;

QStringList filesIn(const QString& folder)
{
    // Hidden files are listed too, so a leftover with a leading dot would be seen. A folder that
    // does not exist gives an empty list.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

TEST_F(StoreCopyTest, theCopyHoldsEveryRowOpensOnItsOwnAndLeavesOnlyItsFile)
{
    for (qint64 id = 1; id <= 50; ++id) {
        Note note = makeNote(id, QStringLiteral("第%1章").arg(id), id);
        ASSERT_TRUE(notes().put(note).ok());
    }
    Tag tag{3, QStringLiteral("标签")};
    ASSERT_TRUE(store->box<Tag>().put(tag).ok());
    // The row is removed before the copy is made, so 50 notes less one must give 49 in both
    // stores.
    ASSERT_TRUE(notes().remove(7).ok());

    // Neither part of this path exists yet; vacuumInto has to create the folders itself.
    const QString target = dir.path() + QStringLiteral("/elsewhere/pennova-writer");
    const Status copied = store->vacuumInto(target);
    ASSERT_TRUE(copied.ok()) << copied.error().toStdString();
    // The files are listed before the copy is opened, since an open store may put more files
    // beside data.db.
    EXPECT_EQ(filesIn(target), QStringList{QStringLiteral("data.db")}) << "the check's log and lock are gone";

    auto copy = Store::open(target, currentModel());
    ASSERT_TRUE(copy.ok()) << copy.error().toStdString();
    EXPECT_EQ(*(*copy)->box<Note>().count(), 49);
    EXPECT_EQ((*(*copy)->box<Note>().get(50))->title, QStringLiteral("第50章"));
    EXPECT_EQ((*(*copy)->box<Tag>().get(3))->name, QStringLiteral("标签"));
    EXPECT_EQ(*notes().count(), 49) << "the store copied from goes on as it was";
    // This put goes to the first store while both are open, so an unchanged count in the copy
    // shows that they share no file.
    Note later = makeNote(51, QStringLiteral("新"));
    ASSERT_TRUE(notes().put(later).ok());
    EXPECT_EQ(*(*copy)->box<Note>().count(), 49) << "the two stores are apart";
}

TEST_F(StoreCopyTest, aFolderThatCannotTakeTheCopyKeepsNothingOfIt)
{
    Note note = makeNote(1, QStringLiteral("a"));
    ASSERT_TRUE(notes().put(note).ok());
    struct Case {
        const char* what;
        std::function<QString()> prepare; // the target folder
        QString expected;                 // part of the error
    };
    const Case cases[] = {
        {"a folder that already holds a store file",
         [&] {
             const QString folder = dir.path() + QStringLiteral("/taken");
             QDir().mkpath(folder);
             // The file object closes at the end of the callback, so "mine" is on disk before the
             // copy is tried.
             QFile f(folder + QStringLiteral("/data.db"));
             EXPECT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("mine");
             return folder;
         },
         QStringLiteral("已有数据文件")},
        {"a file where the folder should be",
         [&] {
             QFile f(dir.path() + QStringLiteral("/blocked"));
             EXPECT_TRUE(f.open(QIODevice::WriteOnly));
             return dir.path() + QStringLiteral("/blocked/pennova-writer");
         },
         QStringLiteral("无法创建文件夹")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = c.prepare();
        // The list is taken after prepare() has run, so it includes data.db in the first case. In
        // the second the folder cannot exist, and the list is empty before and after.
        const QStringList before = filesIn(target);
        const Status copied = store->vacuumInto(target);
        ASSERT_FALSE(copied.ok());
        EXPECT_TRUE(copied.error().contains(c.expected)) << copied.error().toStdString();
        EXPECT_EQ(filesIn(target), before);
    }
    if (QFile f(dir.path() + QStringLiteral("/taken/data.db")); f.open(QIODevice::ReadOnly))
        EXPECT_EQ(f.readAll(), QByteArray("mine")) << "a file found there is never overwritten";
    EXPECT_EQ(*notes().count(), 1);
}

TEST_F(StoreCopyTest, aReadOnlyFolderRefusesTheCopy)
{
    // Permission bits do not bind the superuser, for whom the copy would succeed.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    const QString target = dir.path() + QStringLiteral("/readonly");
    ASSERT_TRUE(QDir().mkpath(target));
    // Reading and entering stay allowed, so the folder can be found and listed, but no file can be
    // made in it.
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::ExeOwner));
    const Status copied = store->vacuumInto(target);
    // Write permission returns before the checks, so the folder can be cleared away however they
    // turn out.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(copied.ok());
    EXPECT_TRUE(filesIn(target).isEmpty());
}

TEST_F(StoreCopyTest, noCopyIsMadeWhileASaveIsUnderWay)
{
    const QString target = dir.path() + QStringLiteral("/during");
    // The refusal is kept outside the callback, which itself returns success: a refused copy must
    // not undo the transaction around it. SQLite cannot run VACUUM inside an open transaction.
    Status inside = Status::success();
    ASSERT_TRUE(store
                    ->transaction([&] {
                        inside = store->vacuumInto(target);
                        return Status::success();
                    })
                    .ok());
    EXPECT_FALSE(inside.ok());
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/data.db")));
}

} // namespace
} // namespace objectstore_test
