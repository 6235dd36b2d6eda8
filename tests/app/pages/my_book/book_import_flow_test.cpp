/*
 * Runs the import of books and chapters from files and checks the stored rows, the toast, the
 * loading overlay and the refresh callback. One group of tests hands a path straight to the
 * import; the other enters through the explanation dialog and a faked file dialog. The reading
 * goes on in the background, so a test starts it, waits until the refresh counter reaches 1 and
 * only then looks at the results. Where nothing may happen, the test lets pending events run and
 * checks that the counter is still 0.
 */
#include "app/pages/my_book/book_import_flow.h"
#include "support/wait_until.h"

#include "app/database/db_manager/dao_test_fixture.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/overlay/rv_loading_overlay.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_confirm_dialog.h"
#include "support/fake_desktop.h"
#include "support/overlay_fixture.h"
#include "support/raw_zip.h"
#include "support/scoped_env.h"

#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QThreadPool>
#include <optional>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using Kind = BookImportFlow::FileKind;

namespace {

// The last extension decides and its case counts: 书.txt.bak is unsupported although it contains
// .txt, and BOOK.TXT is unsupported although book.txt would pass.
TEST(BookImportFlowKind, OnlyExactLowerCaseExtensionsAreAccepted)
{
    const struct {
        QString path;
        Kind kind;
    } cases[] = {
        {u"/home/me/我的书.txt"_s, Kind::Txt},
        {u"C:\\书\\作品.zip"_s, Kind::Zip},
        {u"BOOK.TXT"_s, Kind::Unsupported},
        {u"books.ZIP"_s, Kind::Unsupported},
        {u"书.txt.bak"_s, Kind::Unsupported},
        {u"书.epub"_s, Kind::Unsupported},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BookImportFlow::kindOf(c.path), c.kind) << c.path.toStdString();
}

class BookImportFlowTest : public OverlayFixtureOn<DaoTest> {
protected:
    // Returns the full path. The local QFile closes on return and so writes out its buffer, which
    // means an import started afterwards reads the complete bytes.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(files.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // Gives an empty string when there is no toast or its entry is gone, so a comparison fails
    // cleanly instead of following a null pointer.
    static QString toastText()
    {
        const auto toast = RvToast::lastToast();
        return toast && toast->entry() ? toast->entry()->text() : QString();
    }

    // The callback keeps a pointer to the fixture, so an import must have ended or been stopped
    // before its test returns.
    std::function<void()> countRefresh()
    {
        return [this] { ++refreshed; };
    }

    QTemporaryDir files;
    int refreshed = 0;
};

TEST_F(BookImportFlowTest, ImportRunsUnderTheLoadingOverlayThenToastsAndRefreshes)
{
    const QString path = writeFile(u"新书.txt"_s, u"第1章 开端\n正文"_s.toUtf8());
    BookImportFlow::importBookFile(path, 0, page, countRefresh());
    EXPECT_NE(overlay->loading(), nullptr) << "the overlay is up before the import runs";
    // A count of 0 right after the call shows that the book is not stored within the call itself.
    EXPECT_EQ(must(WriteBookDao::count()), 0);

    ASSERT_TRUE(waitUntil([&] { return refreshed == 1; })) << "refreshed == 1";
    EXPECT_EQ(overlay->loading(), nullptr);
    EXPECT_EQ(toastText(), u"导入成功！"_s);
    const QList<WriteBookBox> books = must(WriteBookDao::getAllWithPid(0));
    ASSERT_EQ(books.size(), 1);
    EXPECT_EQ(books[0].name, u"新书"_s);
}

TEST_F(BookImportFlowTest, FailedImportSaysWhyAndStillRefreshes)
{
    // Both decodings must fail for this message: in UTF-8 0x81 cannot start a character, and in
    // GBK it is a lead byte that 0x20 cannot follow.
    const QString path = writeFile(u"坏.txt"_s, QByteArray("\x81\x20\xFF"));
    BookImportFlow::importBookFile(path, 0, page, countRefresh());
    ASSERT_TRUE(waitUntil([&] { return refreshed == 1; })) << "refreshed == 1";
    EXPECT_EQ(overlay->loading(), nullptr);
    EXPECT_EQ(toastText(), u"导入失败：文件既不是 UTF-8 也不是 GBK 编码的文本"_s);
    EXPECT_EQ(must(WriteBookDao::count()), 0);
}

TEST_F(BookImportFlowTest, UnsupportedFileIsRefusedAtOnce)
{
    const QString path = writeFile(u"BOOK.TXT"_s, "第1章 开端\n正文");
    BookImportFlow::importBookFile(path, 0, page, countRefresh());
    EXPECT_EQ(toastText(), u"作品格式不支持"_s);
    EXPECT_EQ(overlay->loading(), nullptr);

    BookImportFlow::importChapterFile(writeFile(u"书.zip"_s, "zip"), 1, 2, page, countRefresh());
    EXPECT_EQ(toastText(), u"作品格式不支持"_s) << "a volume takes only text files";
    // Lets a callback that was merely queued run now, so that the 0 below means no refresh at all
    // and not one still on its way.
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshed, 0);
    EXPECT_EQ(must(WriteBookDao::count()), 0);
}

TEST_F(BookImportFlowTest, ChapterFileJoinsTheVolume)
{
    const qint64 bookId = must(WriteBookDao::importBook(u"书"_s, 0));
    const qint64 juanId = must(WriteJuanDao::addJuan(bookId, u"卷"_s));
    // The text has no chapter heading, so the whole file becomes one chapter and takes the file
    // name without its extension.
    const QString path = writeFile(u"番外.txt"_s, u"没有标题的番外"_s.toUtf8());
    BookImportFlow::importChapterFile(path, bookId, juanId, page, countRefresh());
    ASSERT_TRUE(waitUntil([&] { return refreshed == 1; })) << "refreshed == 1";
    EXPECT_EQ(toastText(), u"导入成功！"_s);
    const QList<WriteChapterBox> chapters = must(WriteChapterDao::getAllChapterByJuanId(juanId, false));
    ASSERT_EQ(chapters.size(), 1);
    EXPECT_EQ(chapters[0].name, u"番外"_s);
}

// A named pipe stands for a big file that is still coming in: the reading waits on it off the UI
// thread, and the test decides when it ends.
class PipeFile {
public:
    explicit PipeFile(const QString& path) : _path(path)
    {
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    // Opening waits until the import opens the other end.
    void write(const QByteArray& bytes)
    {
        // Opened at the first write and not in the constructor, because opening a pipe for writing
        // blocks until a reader is there. The import must therefore be started before the first
        // write, or the test hangs.
        if (!_writer.isOpen()) {
            _writer.setFileName(_path);
            // Unbuffered passes the bytes on at once; with a buffer the import could wait for
            // bytes still held on this side.
            ASSERT_TRUE(_writer.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        }
        ASSERT_EQ(_writer.write(bytes), bytes.size());
    }
    void close() { _writer.close(); }

private:
    QString _path;
    QFile _writer;
};

// More than one piece of the reading, so the first piece is read and reported while the rest is
// still to come.
QByteArray firstPieceOfABook()
{
    QByteArray text = u"第1章 开端\n"_s.toUtf8();
    // Whole lines are added until the size passes 4 MiB, so the piece never ends in the middle of
    // a UTF-8 character.
    while (text.size() <= 4 * 1024 * 1024)
        text += u"正文一正文一正文一正文一\n"_s.toUtf8();
    return text;
}

TEST_F(BookImportFlowTest, TheWindowKeepsRunningWhileABigBookIsReadAndTheBookIsStoredAtTheEnd)
{
    PipeFile file(files.filePath(u"长书.txt"_s));
    BookImportFlow::importBookFile(files.filePath(u"长书.txt"_s), 0, page, countRefresh());
    file.write(firstPieceOfABook());
    ASSERT_TRUE(waitUntil([&] { return overlay->loading() && overlay->loading()->progress().value_or(0) > 0; }))
        << "the overlay shows how far the reading got while the UI thread runs";
    EXPECT_EQ(refreshed, 0);
    EXPECT_EQ(must(WriteBookDao::count()), 0);

    // This chapter arrives after progress was already reported, so the two chapters counted at the
    // end prove that the later bytes were joined to the first piece.
    file.write(u"第2章 风起\n正文二\n"_s.toUtf8());
    file.close();
    ASSERT_TRUE(waitUntil([&] { return refreshed == 1; })) << "refreshed == 1";
    EXPECT_EQ(overlay->loading(), nullptr);
    EXPECT_EQ(toastText(), u"导入成功！"_s);
    const QList<WriteBookBox> books = must(WriteBookDao::getAllWithPid(0));
    ASSERT_EQ(books.size(), 1);
    EXPECT_EQ(must(WriteChapterDao::getAllChapter(books[0].id)).size(), 2);
}

TEST_F(BookImportFlowTest, AClosedPageOrACancelStopsTheReadingAndStoresNothing)
{
    for (const bool byCancel : {false, true}) {
        SCOPED_TRACE(byCancel ? "cancel" : "page closed");
        const QString path = files.filePath(byCancel ? u"甲.txt"_s : u"乙.txt"_s);
        PipeFile file(path);
        // A bare QObject takes the place of the page, so the test can choose the moment of its
        // deletion.
        auto* shelf = new QObject;
        const auto toastBefore = RvToast::lastToast();
        platform::BackgroundTask task = BookImportFlow::importBookFile(path, 0, shelf, countRefresh());
        file.write(firstPieceOfABook());
        // The stop must come before the pipe is closed. Until then the reading cannot reach the
        // end of the file, so the import cannot finish first and store the book.
        if (byCancel)
            task.cancel();
        else
            delete shelf;
        file.close();  // the reading sees the end of the file, then the stop
        // Checked before any events are run: the overlay has to be gone as soon as the page or the
        // task is.
        EXPECT_EQ(overlay->loading(), nullptr) << "the overlay comes down with the work";
        // The order matters: first the worker threads finish, then the events they posted are
        // delivered. The other way round a late result could slip past the checks below.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        EXPECT_EQ(refreshed, 0);
        EXPECT_EQ(must(WriteBookDao::count()), 0);
        EXPECT_EQ(RvToast::lastToast(), toastBefore) << "nothing is said about a reading nobody waits for";
        if (byCancel)
            delete shelf;
    }
}

} // namespace

namespace {

// The whole flows, with the file dialogs answered by the fake and a temporary folder of their own
// (the ZIP import unpacks there).
class BookImportEntryTest : public BookImportFlowTest {
protected:
    void SetUp() override
    {
        BookImportFlowTest::SetUp();
        // On Unix Qt reads its temporary folder from TMPDIR, so this is set before the test body
        // can start a ZIP import.
        tmpDir.emplace("TMPDIR", temp.path().toUtf8());
        desktop.install();
    }
    void TearDown() override
    {
        tmpDir.reset();
        BookImportFlowTest::TearDown();
    }

    RvConfirmDialog* confirmDialog() const { return top<RvConfirmDialog>(); }
    // Starts the shelf's flow and confirms the explanation.
    void startAndConfirm(qint64 pid = 0)
    {
        // File dialog answers must be set before this helper is called, because the tap leads
        // straight on to the file dialog. A failed ASSERT in here leaves only the helper, not the
        // test.
        BookImportFlow::importBook(pid, page, countRefresh());
        RvConfirmDialog* dialog = confirmDialog();
        ASSERT_NE(dialog, nullptr);
        tap(dialog->rightWell());
    }

    fakes::FakeDesktop desktop;
    QTemporaryDir temp;
    std::optional<ScopedEnv> tmpDir;
};

TEST_F(BookImportEntryTest, ExplanationShowsTheExactTitleAndMessageAlignedToTheStart)
{
    BookImportFlow::importBook(0, page, countRefresh());
    RvConfirmDialog* dialog = confirmDialog();
    ASSERT_NE(dialog, nullptr);
    auto* message = dialog->messageArea()->findChild<QLabel*>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), QString::fromUtf8(
        "1. 仅支持 .zip 和 .txt 两种文件格式\n    \n2. 其中 .zip 格式需要满足压缩包里的文件结构如下：\n\n作品名称\n"
        "├── 分卷1\n│   ├── 章节1.txt\n│   ├── 章节2.txt\n│   └── 章节3.txt\n├── 分卷2\n│   ├── 章节1.txt\n"
        "│   ├── 章节2.txt\n│   └── 章节3.txt\n└── 大纲.txt\n\n3. .txt 只支持 UTF-8 和 GBK 两种编码格式\n\n"
        "4. .txt 默认以文件名作为作品名称，匹配到章节时，会导入到默认分卷；匹配不到章节时，会当作一个章节导入\n\n"
        "5. 如果不满足上述格式，请先自行调整格式后再导入哦～"));
    EXPECT_TRUE(message->alignment() & Qt::AlignLeft);
    // Collects every label that is neither the message nor part of a button, so an extra label
    // would fail the test as well as a wrong title.
    QStringList titles;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label != message && !dialog->leftWell()->isAncestorOf(label) && !dialog->rightWell()->isAncestorOf(label))
            titles << label->text();
    EXPECT_EQ(titles, QStringList{u"导入作品说明"_s});
    EXPECT_TRUE(desktop.fileDialogs->requests.isEmpty()) << "no file is asked for before the confirmation";
}

TEST_F(BookImportEntryTest, CancelAtTheExplanationEndsTheFlow)
{
    const QString path = writeFile(u"新书.txt"_s, u"第1章 开端\n正文"_s.toUtf8());
    // An answer lies ready on purpose: a flow that went on after the cancel would import this file
    // and be caught by the count.
    desktop.fileDialogs->answers = {path};
    BookImportFlow::importBook(0, page, countRefresh());
    ASSERT_NE(confirmDialog(), nullptr);
    tap(confirmDialog()->leftWell());
    EXPECT_EQ(overlay->topRoute(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(desktop.fileDialogs->requests.isEmpty());
    EXPECT_EQ(overlay->loading(), nullptr);
    EXPECT_EQ(refreshed, 0);
    EXPECT_EQ(must(WriteBookDao::count()), 0);
}

TEST_F(BookImportEntryTest, CancelAtTheFileDialogEndsTheFlow)
{
    startAndConfirm();
    ASSERT_EQ(desktop.fileDialogs->requests.size(), 1);
    const auto& request = desktop.fileDialogs->requests.first();
    EXPECT_EQ(request.kind, u"open"_s);
    EXPECT_EQ(request.title, u"选择作品导入(.zip或.txt)"_s);
    EXPECT_EQ(request.extensions, (QStringList{u"zip"_s, u"txt"_s}));
    QCoreApplication::processEvents();
    EXPECT_EQ(overlay->loading(), nullptr);
    EXPECT_EQ(refreshed, 0);
    EXPECT_EQ(must(WriteBookDao::count()), 0);
}

TEST_F(BookImportEntryTest, ChosenTextOrZipFileBecomesAStoredBookInTheCategory)
{
    const qint64 category = 42;
    const QString txt = writeFile(u"新书.txt"_s, u"第1章 开端\n正文一\n第2章 风起\n正文二\n"_s.toUtf8());
    const QString zip = files.filePath(u"作品.zip"_s);
    // The book is named after the top folder 作品A, not after the archive 作品.zip, and the outline
    // 大纲.txt does not count as a chapter, so two entries give one chapter.
    writeRawZip(zip, {{"作品A/分卷1/第1章.txt", "甲"}, {"作品A/大纲.txt", "设定"}});
    const struct {
        QString path, book;
        int chapters;
    } cases[] = {{txt, u"新书"_s, 2}, {zip, u"作品A"_s, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        refreshed = 0;
        desktop.fileDialogs->answers = {c.path};
        startAndConfirm(category);
        ASSERT_TRUE(waitUntil([&] { return refreshed == 1; })) << "refreshed == 1";
        EXPECT_EQ(overlay->loading(), nullptr);
        EXPECT_EQ(toastText(), u"导入成功！"_s);
        const QList<WriteBookBox> books = must(WriteBookDao::getAllWithPid(category));
        // Looked up by name, since in the second pass the category also holds the book of the
        // first.
        const auto book = std::find_if(books.begin(), books.end(), [&](const WriteBookBox& b) { return b.name == c.book; });
        ASSERT_NE(book, books.end());
        const QList<WriteChapterBox> chapters = must(WriteChapterDao::getAllChapter(book->id));
        EXPECT_EQ(chapters.size(), c.chapters);
    }
    EXPECT_EQ(must(WriteBookDao::count()), 2);
}

TEST_F(BookImportEntryTest, FileChosenAfterThePageClosedIsDropped)
{
    auto* shelf = new QObject;
    const QString path = writeFile(u"新书.txt"_s, u"第1章 开端\n正文"_s.toUtf8());
    // Holds the dialog open, so the page can be deleted between the question and the answer.
    desktop.fileDialogs->holdAnswers = true;
    BookImportFlow::importBook(0, shelf, countRefresh());
    tap(confirmDialog()->rightWell());
    ASSERT_TRUE(desktop.fileDialogs->isOpen());
    delete shelf;
    EXPECT_TRUE(desktop.fileDialogs->answer(path));
    QCoreApplication::processEvents();
    EXPECT_EQ(overlay->loading(), nullptr);
    EXPECT_EQ(refreshed, 0);
    EXPECT_EQ(must(WriteBookDao::count()), 0);
}

TEST_F(BookImportEntryTest, VolumeFlowAsksForOneTextFileThenImportsIntoTheVolume)
{
    const qint64 bookId = must(WriteBookDao::importBook(u"书"_s, 0));
    const qint64 juanId = must(WriteJuanDao::addJuan(bookId, u"卷"_s));
    // Only the two ids are filled in; they are enough for the flow to find its place.
    WriteJuanBox juan;
    juan.id = juanId;
    juan.bookId = bookId;

    BookImportFlow::importChapterToJuan(juan, page, countRefresh());
    ASSERT_EQ(desktop.fileDialogs->requests.size(), 1);
    EXPECT_EQ(desktop.fileDialogs->requests[0].title, u"选择章节导入(.txt)"_s);
    EXPECT_EQ(desktop.fileDialogs->requests[0].extensions, QStringList{u"txt"_s});
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshed, 0) << "a cancelled dialog ends the flow";
    EXPECT_EQ(overlay->loading(), nullptr);

    desktop.fileDialogs->answers = {writeFile(u"番外.txt"_s, u"第1章 甲\n一\n第2章 乙\n二"_s.toUtf8())};
    BookImportFlow::importChapterToJuan(juan, page, countRefresh());
    ASSERT_TRUE(waitUntil([&] { return refreshed == 1; })) << "refreshed == 1";
    EXPECT_EQ(toastText(), u"导入成功！"_s);
    EXPECT_EQ(must(WriteChapterDao::getAllChapterByJuanId(juanId, false)).size(), 2);
}

} // namespace
