/*
 * Exercises the controller behind the book form against a test store and temporary folders, mostly
 * for what happens to cover files. A picked picture is first copied to a pending folder; saving
 * moves it into the cover folder and writes its name to the book, and destroying the form without
 * saving deletes it. Forms are made by forNewBook() or forBook(), filled through their public
 * fields and pickCover(), then stored by saveBook() or dropped, which stands for cancelling. The
 * results are read back through the DAO and from the disk.
 */
#include "app/pages/my_book/book_form_controller.h"

#include "app/database/db_manager/dao_test_fixture.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/pages/my_book/book_cover_copy.h"
#include "app/config/global.h"
#include "app/utils/backup_util.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_sp_util.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace {

TEST(BookCoverCopyName, SuffixKeepsLettersDigitsDotsUnderscoresAndDashes)
{
    // The suffix starts at the first dot, and a character outside the kept set becomes one
    // underscore. So the name "a.b c/..\x.png" gives ".b_c_.._x.png": space, slash and backslash
    // are replaced, the dots stay. Two Chinese characters give two underscores.
    const struct {
        const char* what;
        QString picked;
        QString suffix;
    } cases[] = {
        {"nominal", u"sea.png"_s, u".png"_s},
        {"from the first dot", u"sea.view.png"_s, u".view.png"_s},
        {"no dot", u"cover"_s, QString()},
        {"separators and spaces made safe", u"a.b c/..\\x.png"_s, u".b_c_.._x.png"_s},
        {"non-ASCII made safe", u"封面.图片.jpg"_s, u".__.jpg"_s},
        {"dash and underscore kept", u"a.my-cover_1.webp"_s, u".my-cover_1.webp"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BookCoverCopy::safeSuffix(c.picked), c.suffix);
    }
}

class BookFormControllerTest : public DaoTest {
protected:
    void SetUp() override
    {
        DaoTest::SetUp();
        ASSERT_TRUE(prefs.isValid());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        // Ends in a slash because the tests append file names to it directly.
        folder = files.filePath(u"cover/"_s);
        picture = writePicture(u"a.png"_s, Qt::red);
    }
    void TearDown() override
    {
        RvGlobal::reset();
        DaoTest::TearDown();
    }

    QString writePicture(const QString& name, QColor color)
    {
        QImage image(40, 60, QImage::Format_RGB32);
        image.fill(color);
        // An existing file of that name is overwritten, which lets a test change the content
        // behind a path already picked. PNG is lossless, so exact pixel colours can be compared.
        const QString path = files.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // The DAO call does not hand back the id, so the row is looked up by name at the top level.
    // Names therefore have to be unique within a test; 0 means not found.
    qint64 addBook(const QString& name)
    {
        EXPECT_TRUE(must(WriteBookDao::addBook(name, {}, {}, {}, {}, 0)));
        for (const WriteBookBox& row : must(WriteBookDao::getAllWithPid(0))) {
            if (row.name == name)
                return row.id;
        }
        return 0;
    }

    QTemporaryDir prefs;
    QTemporaryDir files;
    QString folder;
    QString picture;
};

TEST_F(BookFormControllerTest, TwoBooksPickingTheSamePictureNameKeepTwoCovers)
{
    std::unique_ptr<BookFormController> first(BookFormController::forNewBook(0, folder));
    std::unique_ptr<BookFormController> second(BookFormController::forNewBook(0, folder));
    must(first->pickCover(picture));
    // The same name picked again within the same millisecond, now with other content.
    writePicture(u"a.png"_s, Qt::blue);
    must(second->pickCover(picture));

    EXPECT_NE(first->coverFileName(), second->coverFileName());
    // The source file is blue by now; red here shows that the pick took its own copy.
    EXPECT_EQ(QImage(first->shownCover()).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(QImage(second->shownCover()).pixelColor(0, 0), QColor(Qt::blue));
    const QString waiting = BookCoverCopy::pendingFolder(folder);
    // Hidden files are counted too, so a leftover temporary file with a dot name would show.
    EXPECT_EQ(QDir(waiting).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary file left";

    first->name = u"一"_s;
    second->name = u"二"_s;
    must(first->saveBook());
    must(second->saveBook());
    EXPECT_EQ(QImage(folder + first->coverFileName()).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(QImage(folder + second->coverFileName()).pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_TRUE(QDir(waiting).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "both saved picks moved in";
}

TEST_F(BookFormControllerTest, AFileThatIsNoPictureIsRefusedAndTheFormStaysAsItWas)
{
    // The name ends in .png but the content is text, so a check of the suffix alone would let it
    // through.
    const QString text = files.filePath(u"notes.png"_s);
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();

    std::unique_ptr<BookFormController> form(BookFormController::forNewBook(0, folder));
    const platform::Status picked = form->pickCover(text);
    EXPECT_FALSE(picked.ok());
    EXPECT_FALSE(picked.error().isEmpty());
    EXPECT_TRUE(form->coverFileName().isEmpty());
    EXPECT_FALSE(form->hasCover());
    // A folder that was never created also lists as empty, so this holds either way: nothing was
    // copied.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(BookFormControllerTest, SavingNeedsANameAndKeepsTextsAsTyped)
{
    std::unique_ptr<BookFormController> form(BookFormController::forNewBook(0, folder));
    form->author = u"作者"_s;
    const platform::Status refused = form->saveBook();
    EXPECT_EQ(refused.error(), BookFormController::kEmptyName);
    EXPECT_EQ(must(WriteBookDao::count()), 0);

    // Only an empty name is refused. Two spaces pass and are stored untrimmed.
    form->name = u"  "_s;
    must(form->saveBook());
    const QList<WriteBookBox> rows = must(WriteBookDao::getAllWithPid(0));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().name, u"  "_s);
}

TEST_F(BookFormControllerTest, ABookDeletedWhileItsFormIsOpenIsNotRecreated)
{
    const qint64 id = addBook(u"将被删"_s);
    std::unique_ptr<BookFormController> form(BookFormController::forBook(id, folder));
    EXPECT_EQ(form->name, u"将被删"_s);
    must(WriteBookDao::deleteBook(id));

    form->name = u"改名"_s;
    // The save is expected to succeed without effect: no error for the missing row, and no new row
    // in its place.
    must(form->saveBook());
    EXPECT_FALSE(must(WriteBookDao::getBookById(id)).has_value());
    EXPECT_EQ(must(WriteBookDao::count()), 0);
}

TEST_F(BookFormControllerTest, EditSaveKeepsFieldsChangedElsewhereAndStoresTheCoverChange)
{
    const qint64 id = addBook(u"书"_s);
    std::unique_ptr<BookFormController> form(BookFormController::forBook(id, folder));
    // Changes the row after the form has loaded it. Were the form to write back a whole copy
    // loaded earlier, the 77 would be lost.
    WriteBookBox meanwhile = must(WriteBookDao::getBookById(id)).value();
    meanwhile.lastOpenChapterId = 77;
    must(WriteBookDao::update(&meanwhile));

    must(form->pickCover(picture));
    form->label = u"标签"_s;
    // Moves the clock by 3 seconds (3,000,000 microseconds) after the edits, so updateTime matches
    // only if it is taken at the save.
    ctx.micros += 3'000'000;
    must(form->saveBook());
    const WriteBookBox after = must(WriteBookDao::getBookById(id)).value();
    EXPECT_EQ(after.lastOpenChapterId, 77);
    EXPECT_EQ(after.label, u"标签"_s);
    EXPECT_EQ(after.picUrl, form->coverFileName());
    EXPECT_EQ(after.updateTime, ctx.currentTimeMillis());
}

TEST_F(BookFormControllerTest, RemovedCoverThenCancelLeavesTheStoredBook)
{
    const qint64 id = addBook(u"书"_s);
    {
        std::unique_ptr<BookFormController> form(BookFormController::forBook(id, folder));
        must(form->pickCover(picture));
        must(form->saveBook());
    }
    const WriteBookBox before = must(WriteBookDao::getBookById(id)).value();
    ASSERT_TRUE(before.picUrl && !before.picUrl->isEmpty());
    std::unique_ptr<BookFormController> form(BookFormController::forBook(id, folder));
    EXPECT_TRUE(form->hasCover());
    // Affects the form alone until saveBook(); dropping the form below leaves picUrl as stored.
    form->removeCover();
    EXPECT_FALSE(form->hasCover());
    form.reset(); // cancelled
    EXPECT_EQ(must(WriteBookDao::getBookById(id)).value().picUrl, before.picUrl);
}

// Focus coming back from the file dialog may start a sync, whose backup deletes the covers no
// book uses: a pick not saved yet is not one of them, and the saved book points at its file.
TEST_F(BookFormControllerTest, APendingCoverPickSurvivesACleanUp)
{
    must(WriteSpUtil::setSavePath(files.path() + u'/'));
    // Read after the save path is set, so that the forms and the clean-up, which takes no folder
    // argument, work in the same place.
    const QString covers = Global::getCoverImagePath();
    const qint64 id = addBook(u"书"_s);
    std::unique_ptr<BookFormController> edit(BookFormController::forBook(id, covers));
    std::unique_ptr<BookFormController> added(BookFormController::forNewBook(0, covers));
    must(edit->pickCover(picture));
    must(added->pickCover(picture));
    ASSERT_TRUE(BackupUtil::clearNoUseCover());
    EXPECT_TRUE(QFileInfo(edit->shownCover()).isFile());
    EXPECT_TRUE(QFileInfo(added->shownCover()).isFile());

    added->name = u"新书"_s;
    must(edit->saveBook());
    must(added->saveBook());
    ASSERT_TRUE(BackupUtil::clearNoUseCover());
    const WriteBookBox edited = must(WriteBookDao::getBookById(id)).value();
    // Without a picUrl the path would be the folder itself, and isFile() is false for a folder, so
    // a missing cover fails as well.
    EXPECT_TRUE(QFileInfo(covers + edited.picUrl.value_or(QString())).isFile());
    for (const WriteBookBox& book : must(WriteBookDao::getAllWithPid(0))) {
        SCOPED_TRACE(book.name.toStdString());
        ASSERT_FALSE(book.picUrl.value_or(QString()).isEmpty());
        EXPECT_TRUE(QFileInfo(covers + *book.picUrl).isFile());
    }
}

TEST_F(BookFormControllerTest, APickNotSavedGoesWithItsForm)
{
    {
        std::unique_ptr<BookFormController> form(BookFormController::forNewBook(0, folder));
        must(form->pickCover(picture));
        must(form->pickCover(picture));  // the first pick is replaced
        EXPECT_EQ(QDir(BookCoverCopy::pendingFolder(folder)).entryList(QDir::Files).size(), 1);
    } // cancelled
    EXPECT_TRUE(QDir(BookCoverCopy::pendingFolder(folder)).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

TEST_F(BookFormControllerTest, ASaveWhoseCoverFileIsGoneSaysSo)
{
    const qint64 id = addBook(u"书"_s);
    std::unique_ptr<BookFormController> edit(BookFormController::forBook(id, folder));
    std::unique_ptr<BookFormController> added(BookFormController::forNewBook(0, folder));
    added->name = u"新书"_s;
    for (BookFormController* form : {edit.get(), added.get()}) {
        must(form->pickCover(picture));
        // Deletes the pending copy, not the source picture, which is why the same picture can be
        // picked again below.
        ASSERT_TRUE(QFile::remove(form->shownCover()));
        EXPECT_EQ(form->saveBook().error(), BookCoverCopy::kPickGone);
    }
    EXPECT_EQ(must(WriteBookDao::count()), 1) << "the new book is not stored";
    EXPECT_TRUE(must(WriteBookDao::getBookById(id)).value().picUrl.value_or(QString()).isEmpty());

    // Picked again, the form saves.
    must(edit->pickCover(picture));
    must(edit->saveBook());
    EXPECT_TRUE(QFileInfo(folder + must(WriteBookDao::getBookById(id)).value().picUrl.value_or(QString())).isFile());
}

TEST_F(BookFormControllerTest, NewBookShowsTheDefaultCoverButStoresNoPicture)
{
    // The fixture only names the folder, and QFile::copy() does not create missing directories.
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::copy(picture, folder + u"def.png"_s));
    must(RvSpUtil::setString(u"sp_key_of_def_bg_pic"_s, u"def.png"_s));
    std::unique_ptr<BookFormController> form(BookFormController::forNewBook(0, folder));
    // The setting holds a bare file name, which the form joins to its folder for display only;
    // picUrl stays empty, so the book is not tied to this default.
    EXPECT_EQ(form->shownCover(), folder + u"def.png"_s);
    form->name = u"书"_s;
    must(form->saveBook());
    EXPECT_FALSE(must(WriteBookDao::getAllWithPid(0)).first().picUrl.value_or(QString()).size() > 0);
}

} // namespace
