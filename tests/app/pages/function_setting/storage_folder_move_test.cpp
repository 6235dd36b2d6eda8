// The move of the storage folder: which chosen folders are refused, the copy into an empty folder,
// the switch to a folder that already holds data, and a move that fails part-way, which leaves the
// old path and store in use, the chosen folder as it was and the old folder untouched. Then the
// same through the settings tab: the folder dialog, its toasts and the shown folder.
#include "app/pages/function_setting/storage_folder_move.h"
#include "settings_fixture.h"

#include "app/database/object_box.h"
#include "app/objectbox_model.h"
#include "app/pages/function_setting/function_setting_controller.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "support/fake_desktop.h"
#include "support/file_bytes.h"

#include <QDirIterator>
#include <QFile>
#include <unistd.h>

namespace {

// Builds the state that a move starts from: a temporary home whose `old` folder holds one cover
// file and an open store with one book, one kept chapter and one trashed chapter. The stored path
// and the open store both point to `old`, and tests check the two separately, because a move could
// change one and not the other.
class StorageFolderMoveTest : public SettingsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, as it initialises RvGlobal on the temporary preferences
        // folder before the save path is set.
        SettingsTest::SetUp();
        ASSERT_TRUE(home.isValid());
        // The trailing slash is relied on: names such as "Pennova/cover" are appended to `old`
        // without a separator.
        old = home.path() + u"/old/"_s;
        ASSERT_TRUE(QDir().mkpath(old + u"Pennova/cover"_s));
        ASSERT_TRUE(writeFileBytes(old + u"Pennova/cover/1.jpg"_s, "cover bytes"));
        ASSERT_TRUE(WriteSpUtil::setSavePath(QDir::toNativeSeparators(old)).ok());
        auto opened = openStore(ObjectBox::dataFolderOf(old));
        ASSERT_TRUE(opened.ok()) << opened.error().toStdString();
        // From here objectBox() returns the store in the old folder, so the DAO calls below write
        // there.
        setObjectBox(std::make_shared<ObjectBox>(std::move(opened).value()));
        bookId = must(WriteBookDao::importBook(u"长夜"_s, 0));
        putRow(bookId, u"夜色深沉"_s, false, false, 4, 4);
        // The trashed chapter gives the copy something to prove beyond the book list: its count
        // must still be 1 in the new store.
        putRow(bookId, u"废稿"_s, false, true, 2, 2);
    }

    // Makes the folder below `home` with its missing parents and returns its path without a
    // trailing slash. An existing folder is no failure, so a loop may ask for the same name again.
    // The check is an EXPECT because ASSERT cannot be used in a function that returns a value.
    QString folder(const QString& name)
    {
        const QString path = home.path() + u"/"_s + name;
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }
    // Every file under the folder with its bytes, for "left as it was".
    static QStringList snapshot(const QString& root)
    {
        QStringList out;
        // Hidden and system entries are included, so a stray dot file changes the snapshot;
        // folders are listed too, so an added empty one does as well.
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // An entry reads like "cover/1.jpg=636f766572...": the path is relative to the root,
            // and hex keeps binary content comparable as text.
            out << QDir(root).relativeFilePath(path) + u'=' + QString::fromLatin1(fileBytes(path).toHex());
        }
        // QDirIterator promises no order, so two snapshots of the same tree are comparable only
        // once sorted.
        out.sort();
        return out;
    }
    // Asks the open store itself, not the preferences; cleanPath drops a trailing slash so that
    // the result compares with a plain path.
    QString storeFolder() const { return QDir::cleanPath(objectBox().store().directory()); }
    QStringList bookNames() { return texts(must(WriteBookDao::getAll(false)), &WriteBookBox::name); }

    QTemporaryDir home;
    QString old;
    qint64 bookId = 0;
};

TEST_F(StorageFolderMoveTest, ChosenFoldersAreRefusedOrAccepted)
{
    // `chosen` is a function, so a case's folder is made only when its turn comes and a failure
    // while making it is reported under its own trace.
    struct Case {
        const char* what;
        std::function<QString()> chosen;
        QString refusal; // empty: accepted
        bool asError = false;
    };
    const QString nonEmptyText = u"请选择一个空目录，或者之前选过的目录"_s;
    // Some accepted cases guard against refusing too much: "old-sibling" begins with the same
    // letters as "old", so a prefix test without the separator would place it inside the current
    // folder. "/old/../old" does the reverse and is caught only if paths are normalised before
    // they are compared.
    const Case cases[] = {
        {"nominal: an empty folder", [&] { return folder(u"empty"_s); }, {}},
        {"nominal: a folder used before", [&] { return QFileInfo(folder(u"used/pennova-writer"_s)).path(); }, {}},
        {"nominal: a folder beside the current one", [&] { return folder(u"old-sibling"_s); }, {}},
        {"robustness: a missing folder", [&] { return home.path() + u"/gone"_s; }, u"选择的文件夹不存在～"_s},
        {"robustness: a file", [&] {
             EXPECT_TRUE(writeFileBytes(home.path() + u"/file"_s, "x"));
             return home.path() + u"/file"_s;
         }, u"选择的文件夹不存在～"_s},
        {"robustness: the current folder", [&] { return old; }, u"选择的就是当前的数据存储目录～"_s},
        {"robustness: the current folder spelled otherwise", [&] { return home.path() + u"/old/../old"_s; },
         u"选择的就是当前的数据存储目录～"_s},
        {"robustness: inside the current folder", [&] { return folder(u"old/inner"_s); },
         u"不能选择当前数据存储目录里的文件夹～"_s},
        {"robustness: the current data folder", [&] { return old + u"pennova-writer"_s; },
         u"不能选择当前数据存储目录里的文件夹～"_s},
        {"robustness: a folder with other things", [&] {
             const QString f = folder(u"full"_s);
             EXPECT_TRUE(writeFileBytes(f + u"/notes.txt"_s, "mine"));
             return f;
         }, nonEmptyText, true},
        {"robustness: a hidden file counts", [&] {
             // The file is empty and hidden, so neither its size nor a listing without dot names
             // would reveal it.
             const QString f = folder(u"hidden"_s);
             EXPECT_TRUE(writeFileBytes(f + u"/.keep"_s, ""));
             return f;
         }, nonEmptyText, true},
        {"robustness: a file named like the data folder", [&] {
             // The name alone must not pass for earlier data: here "pennova-writer" is a file, not
             // a folder.
             const QString f = folder(u"named"_s);
             EXPECT_TRUE(writeFileBytes(f + u"/pennova-writer"_s, ""));
             return f;
         }, nonEmptyText, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto refusal = StorageFolderMove::refusalFor(c.chosen(), old);
        // No refusal is turned into an empty string, which is how the table marks an accepted
        // folder.
        EXPECT_EQ(refusal ? refusal->text : QString(), c.refusal);
        if (refusal)
            EXPECT_EQ(refusal->asError, c.asError);
    }
}

TEST_F(StorageFolderMoveTest, AnEmptyFolderReceivesCopiesAndBecomesTheStorageFolder)
{
    // Taken before the move, so the comparison at the end shows that the covers were copied and
    // not moved away.
    const QStringList oldCovers = snapshot(old + u"Pennova"_s);
    const QString chosen = folder(u"new"_s);
    auto moved = StorageFolderMove().moveTo(chosen);
    ASSERT_TRUE(moved.ok()) << moved.error().toStdString();

    const QString expected = QDir::toNativeSeparators(chosen) + QDir::separator();
    EXPECT_EQ(*moved, expected) << "stored with a trailing separator";
    EXPECT_EQ(WriteSpUtil::chosenSavePath(), expected);
    // The path and the open store are checked one after the other; a stored path alone would not
    // show that the running program has switched.
    EXPECT_EQ(storeFolder(), chosen + u"/pennova-writer"_s);
    EXPECT_EQ(bookNames(), QStringList{u"长夜"_s});
    EXPECT_EQ(must(WriteChapterDao::getCountData()).deleteChapterQty, 1);
    EXPECT_EQ(fileBytes(chosen + u"/Pennova/cover/1.jpg"_s), QByteArray("cover bytes"));
    // The complete listing, hidden names included, must be these two folders. QDir sorts by name
    // ignoring case unless told otherwise, which puts "Pennova" before the longer
    // "pennova-writer".
    EXPECT_EQ(QDir(chosen).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{u"Pennova"_s, u"pennova-writer"_s}))
        << "no staging folder is left";

    // The old folder keeps its data as it was; the two stores are apart.
    must(WriteBookDao::importBook(u"新书"_s, 0));
    EXPECT_EQ(snapshot(old + u"Pennova"_s), oldCovers);
    auto oldStore = openStore(ObjectBox::dataFolderOf(old));
    ASSERT_TRUE(oldStore.ok()) << oldStore.error().toStdString();
    // The book imported after the move went to the new store, so the old one still counts 1; a
    // count of 2 would mean that both paths lead to the same data.
    EXPECT_EQ(must((*oldStore)->box<WriteBookBox>().count()), 1);
}

TEST_F(StorageFolderMoveTest, AFolderThatHoldsDataIsUsedAsItIsWithoutACopy)
{
    const QString chosen = folder(u"earlier"_s);
    {
        // The inner block closes this store before moveTo opens the same folder.
        auto other = openStore(ObjectBox::dataFolderOf(chosen));
        ASSERT_TRUE(other.ok());
        WriteBookBox book;
        book.id = 7;
        book.name = u"别处的书"_s;
        ASSERT_TRUE((*other)->box<WriteBookBox>().put(book).ok());
    }
    // Given with a trailing slash here and without one in the copy test; both must be stored with
    // exactly one separator at the end.
    auto moved = StorageFolderMove().moveTo(chosen + u"/"_s);
    ASSERT_TRUE(moved.ok()) << moved.error().toStdString();
    // One name only: the book of the old store is neither merged in nor put in place of the one
    // found.
    EXPECT_EQ(bookNames(), QStringList{u"别处的书"_s}) << "the data found there, unchanged";
    EXPECT_FALSE(QFileInfo::exists(chosen + u"/Pennova"_s)) << "nothing is copied into a folder with data";
    EXPECT_EQ(WriteSpUtil::chosenSavePath(), QDir::toNativeSeparators(chosen) + QDir::separator());
}

TEST_F(StorageFolderMoveTest, AMoveThatFailsPartWayKeepsTheOldPathAndStoreAndUndoesItsCopies)
{
    using Step = StorageFolderMove::Step;
    // The cases stop the move at successive points, so each one leaves more to undo than the one
    // before: first only copies, at the end also an opened store and a stored path.
    const struct {
        const char* what;
        Step step;
    } cases[] = {
        {"after the copy", Step::Copied},
        {"after renaming into place", Step::RenamedIntoPlace},
        {"after opening the new store", Step::Opened},
        {"after storing the path", Step::PathStored},
    };
    const QString oldPath = WriteSpUtil::chosenSavePath();
    const QString oldStore = storeFolder();
    const QStringList oldCovers = snapshot(old + u"Pennova"_s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round uses the same folder. If a round left something behind, the next would no
        // longer start from an empty folder.
        const QString chosen = folder(u"target"_s);
        // The move reports each step to this function and takes a failure from it as its own, so
        // the chosen point fails without a really full disk. The text must reach the caller
        // unchanged.
        StorageFolderMove move([&](Step step) {
            return step == c.step ? platform::Status::failure(u"磁盘已满"_s) : platform::Status::success();
        });
        auto moved = move.moveTo(chosen);
        ASSERT_FALSE(moved.ok());
        EXPECT_EQ(moved.error(), u"磁盘已满"_s);
        EXPECT_TRUE(QDir(chosen).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            << "the chosen folder is as empty as it was";
        EXPECT_EQ(WriteSpUtil::chosenSavePath(), oldPath);
        EXPECT_EQ(storeFolder(), oldStore);
        EXPECT_EQ(snapshot(old + u"Pennova"_s), oldCovers);
        must(WriteBookDao::importBook(u"失败之后"_s, 0));
        // The book is added once per round, so the check looks for the name and does not compare
        // the whole list.
        EXPECT_TRUE(bookNames().contains(u"失败之后"_s)) << "the old store is still open for writing";
    }
    // The same failure when switching to a folder with data leaves that data where it is.
    const QString earlier = folder(u"earlier"_s);
    WriteBookBox book;
    book.id = 7;
    book.name = u"别处的书"_s;
    {
        auto other = openStore(ObjectBox::dataFolderOf(earlier));
        ASSERT_TRUE(other.ok());
        ASSERT_TRUE((*other)->box<WriteBookBox>().put(book).ok());
    }
    // The path has been stored by this point, so going back must restore both path and store, yet
    // must not clear the folder as it does after a copy.
    auto moved = StorageFolderMove([](Step step) {
                     return step == Step::PathStored ? platform::Status::failure(u"磁盘已满"_s)
                                                     : platform::Status::success();
                 }).moveTo(earlier);
    ASSERT_FALSE(moved.ok());
    EXPECT_EQ(storeFolder(), oldStore);
    auto other = openStore(ObjectBox::dataFolderOf(earlier));
    ASSERT_TRUE(other.ok()) << "its store was closed again";
    // The book put there before the attempt is still counted; undoing removes only what the move
    // itself brought.
    EXPECT_EQ(must((*other)->box<WriteBookBox>().count()), 1);
}

TEST_F(StorageFolderMoveTest, ADamagedStoreInTheChosenFolderIsNotUsed)
{
    const QString chosen = folder(u"damaged/pennova-writer"_s);
    // The 15 letters and the zero byte form the 16-byte header of an SQLite file, and the 8192
    // bytes after it are no valid database. The zero is added separately because a QByteArray made
    // from a C string stops at the first one.
    QByteArray junk = QByteArray("SQLite format 3") + '\0' + QByteArray(8192, '\x5a');
    ASSERT_TRUE(writeFileBytes(chosen + u"/data.db"_s, junk));
    // `chosen` is the data folder here, so its parent is what a user would pick.
    auto moved = StorageFolderMove().moveTo(QFileInfo(chosen).path());
    ASSERT_FALSE(moved.ok());
    EXPECT_TRUE(moved.error().contains(u"损坏"_s)) << moved.error().toStdString();
    EXPECT_EQ(fileBytes(chosen + u"/data.db"_s), junk);
    EXPECT_EQ(bookNames(), QStringList{u"长夜"_s});
}

TEST_F(StorageFolderMoveTest, AReadOnlyFolderIsRefusedWithoutChangingAnything)
{
    // Permission bits do not hold back the superuser, so the move would succeed and the test would
    // fail for no good reason.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    const QString chosen = folder(u"readonly"_s);
    ASSERT_TRUE(QFile::setPermissions(chosen, QFile::ReadOwner | QFile::ExeOwner));
    auto moved = StorageFolderMove().moveTo(chosen);
    // Write permission returns before the first assertion, so that even a failing test leaves a
    // folder that the temporary directory can remove.
    QFile::setPermissions(chosen, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_FALSE(moved.ok());
    EXPECT_TRUE(QDir(chosen).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_EQ(WriteSpUtil::chosenSavePath(), QDir::toNativeSeparators(old));
}

// ---- Through the settings tab --------------------------------------------------------------------

class StorageChangeFlowTest : public StorageFolderMoveTest {
protected:
    void SetUp() override
    {
        // The old path and store must be in place before the controller starts, as it shows the
        // current storage folder.
        StorageFolderMoveTest::SetUp();
        desktop.install();
        controller = std::make_unique<FunctionSettingController>(context);
        controller->start();
    }
    void TearDown() override
    {
        // The controller goes before the base tear-down, which destroys the event bus and resets
        // RvGlobal.
        controller->dispose();
        controller.reset();
        StorageFolderMoveTest::TearDown();
    }

    fakes::FakeDesktop desktop;
    std::unique_ptr<FunctionSettingController> controller;
};

TEST_F(StorageChangeFlowTest, EachAnswerOfTheFolderDialogEndsInItsToast)
{
    struct Case {
        const char* what;
        std::function<std::optional<QString>()> answer;
        QString toast;
        bool moved;
    };
    // The order matters: the accepted folder comes last, because after it `old` is no longer the
    // current folder and the case that chooses `old` would mean something else.
    const Case cases[] = {
        {"cancelled", [] { return std::nullopt; }, u"未选择文件夹～"_s, false},
        {"missing", [&] { return std::optional<QString>(home.path() + u"/gone"_s); }, u"选择的文件夹不存在～"_s, false},
        {"the current folder", [&] { return std::optional<QString>(old); }, u"选择的就是当前的数据存储目录～"_s, false},
        {"not empty", [&] {
             const QString f = folder(u"full"_s);
             EXPECT_TRUE(writeFileBytes(f + u"/a.txt"_s, "a"));
             return std::optional<QString>(f);
         }, u"请选择一个空目录，或者之前选过的目录"_s, false},
        {"an empty folder", [&] { return std::optional<QString>(folder(u"new"_s)); },
         u"已切换到 "_s + QDir::toNativeSeparators(home.path() + u"/new/"_s) + u" 存储目录"_s, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read anew in each round as a copy, so that it keeps the value from before the change.
        const QString before = *controller->state.storageFolder;
        desktop.fileDialogs->answers = {c.answer()};
        controller->changeSaveLocation();
        EXPECT_EQ(lastToast(), c.toast);
        EXPECT_FALSE(RvDialog::isLoadingShown());
        EXPECT_EQ(desktop.fileDialogs->requests.last().title, u"更换存储目录"_s);
        EXPECT_EQ(desktop.fileDialogs->requests.last().startFolder, before) << "the dialog starts in the current folder";
        EXPECT_EQ(*controller->state.storageFolder != before, c.moved);
    }
}

TEST_F(StorageChangeFlowTest, AFailureIsToldAndChangesNothingAndNoChangeRunsDuringASync)
{
    // Fails after the new store was opened, so the controller has to report an error from the
    // middle of a move, with its own words in front of the cause.
    controller->setStorageFolderMove(std::make_unique<StorageFolderMove>([](StorageFolderMove::Step step) {
        return step == StorageFolderMove::Step::Opened ? platform::Status::failure(u"无法打开"_s)
                                                       : platform::Status::success();
    }));
    const QString before = *controller->state.storageFolder;
    desktop.fileDialogs->answers = {folder(u"new"_s)};
    controller->changeSaveLocation();
    EXPECT_EQ(lastToast(), u"更换出错了：无法打开"_s);
    EXPECT_EQ(*controller->state.storageFolder, before);
    EXPECT_FALSE(RvDialog::isLoadingShown());

    context.sync.setIsSyncing(true);
    // The count from the first attempt is kept, since the earlier request remains in the list;
    // only an unchanged size shows that no dialog was opened.
    const qsizetype asked = desktop.fileDialogs->requests.size();
    controller->changeSaveLocation();
    EXPECT_EQ(desktop.fileDialogs->requests.size(), asked) << "no folder is asked for while a sync runs";
    EXPECT_EQ(lastToast(), u"正在同步数据，请稍后..."_s);
    context.sync.setIsSyncing(false);
}

} // namespace
