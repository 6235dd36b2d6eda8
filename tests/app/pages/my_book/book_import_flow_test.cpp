#include "app/pages/my_book/book_import_flow.h"

#include "app/database/db_manager/dao_test_fixture.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "lumenkit/utils/toast_util.h"
#include "support/overlay_fixture.h"

#include <QFile>

using namespace Qt::StringLiterals;
using Kind = BookImportFlow::FileKind;

namespace {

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
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(files.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    static QString toastText()
    {
        const auto toast = RvToast::lastToast();
        return toast && toast->entry() ? toast->entry()->text() : QString();
    }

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
    BookImportFlow::importBookFile(path, 0, countRefresh());
    EXPECT_NE(overlay->loading(), nullptr) << "the overlay is up before the import runs";
    EXPECT_EQ(must(WriteBookDao::count()), 0);

    QTRY_COMPARE(refreshed, 1);
    EXPECT_EQ(overlay->loading(), nullptr);
    EXPECT_EQ(toastText(), u"导入成功！"_s);
    const QList<WriteBookBox> books = must(WriteBookDao::getAllWithPid(0));
    ASSERT_EQ(books.size(), 1);
    EXPECT_EQ(books[0].name, u"新书"_s);
}

TEST_F(BookImportFlowTest, FailedImportSaysWhyAndStillRefreshes)
{
    const QString path = writeFile(u"坏.txt"_s, QByteArray("\x81\x20\xFF"));
    BookImportFlow::importBookFile(path, 0, countRefresh());
    QTRY_COMPARE(refreshed, 1);
    EXPECT_EQ(overlay->loading(), nullptr);
    EXPECT_EQ(toastText(), u"导入失败：文件既不是 UTF-8 也不是 GBK 编码的文本"_s);
    EXPECT_EQ(must(WriteBookDao::count()), 0);
}

TEST_F(BookImportFlowTest, UnsupportedFileIsRefusedAtOnce)
{
    const QString path = writeFile(u"BOOK.TXT"_s, "第1章 开端\n正文");
    BookImportFlow::importBookFile(path, 0, countRefresh());
    EXPECT_EQ(toastText(), u"作品格式不支持"_s);
    EXPECT_EQ(overlay->loading(), nullptr);

    BookImportFlow::importChapterFile(writeFile(u"书.zip"_s, "zip"), 1, 2, countRefresh());
    EXPECT_EQ(toastText(), u"作品格式不支持"_s) << "a volume takes only text files";
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshed, 0);
    EXPECT_EQ(must(WriteBookDao::count()), 0);
}

TEST_F(BookImportFlowTest, ChapterFileJoinsTheVolume)
{
    const qint64 bookId = must(WriteBookDao::importBook(u"书"_s, 0));
    const qint64 juanId = must(WriteJuanDao::addJuan(bookId, u"卷"_s));
    const QString path = writeFile(u"番外.txt"_s, u"没有标题的番外"_s.toUtf8());
    BookImportFlow::importChapterFile(path, bookId, juanId, countRefresh());
    QTRY_COMPARE(refreshed, 1);
    EXPECT_EQ(toastText(), u"导入成功！"_s);
    const QList<WriteChapterBox> chapters = must(WriteChapterDao::getAllChapterByJuanId(juanId, false));
    ASSERT_EQ(chapters.size(), 1);
    EXPECT_EQ(chapters[0].name, u"番外"_s);
}

} // namespace
