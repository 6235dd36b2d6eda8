/*
 * Builds a book's plain text or EPUB bytes from the database records. Both exports get their
 * volumes and chapters from juansToExport(), so they cover the same content for the same choice of
 * volume. The text export joins strings itself, while the EPUB export fills an EpubBook and hands
 * it to EpubWriter. A failure in a query is passed on as an error before any output is built.
 */
#include "app/utils/write_export_util.h"

#include "app/config/global.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "app/database/tables/record_helpers.h"
#include "app/extention/extension.h"
#include "app/utils/epub_writer.h"
#include "app/utils/tools_util.h"
#include "lumenkit/utils/toast_util.h"

#include <QFileInfo>

using platform::Error;
using platform::Result;

QString WriteExportUtil::plainIndent(const QString& text)
{
    QString out = text;
    // Works on pairs: three ideographic spaces in a row become four ASCII spaces and one
    // ideographic space.
    out.replace(QStringLiteral("\u3000\u3000"), QStringLiteral("    "));
    return out;
}

Result<QList<WriteJuanBox>> WriteExportUtil::juansToExport(qint64 bookId, const std::optional<WriteJuanBox>& juan)
{
    if (!juan)
        return WriteJuanDao::getAllByBookId(bookId, false);
    // Works on a copy, so the caller's volume stays as it was, and its chapters are read afresh
    // whatever list the box already carried.
    WriteJuanBox one = *juan;
    auto chapters = WriteChapterDao::getAllChapterByJuanId(one.id, false);
    if (!chapters.ok())
        return Error{chapters.error()};
    one.chapters = std::move(chapters).value();
    return QList<WriteJuanBox>{one};
}

Result<QString> WriteExportUtil::exportBookTxt(const std::optional<WriteBookBox>& book,
                                               const std::optional<WriteJuanBox>& juan, bool txtUseEquals,
                                               bool txtUseJuanName)
{
    if (!book) {
        RvToast::showNormal(kBookMissing);
        return Error{kBookMissing};
    }
    auto juans = juansToExport(book->id, juan);
    if (!juans.ok())
        return Error{juans.error()};

    QString text;
    text += QStringLiteral("\n\n\n    《") + book->name + QStringLiteral("》来自：") + book->author.value_or(QString())
            + QStringLiteral("\n\n\n");
    const QString description = book->description.value_or(QString());
    if (!description.isEmpty())
        text += QStringLiteral("简介：\n") + plainIndent(description) + QStringLiteral("\n\n\n");

    const QString equals = txtUseEquals ? QStringLiteral("===") : QString();
    for (const WriteJuanBox& volume : juans.value()) {
        // With both options on, chapter "第一章" of volume "卷一" gets the title line "===卷一 第一章===";
        // with both off it is just "第一章".
        const QString juanPart = txtUseJuanName ? volume.name + QLatin1Char(' ') : QString();
        // A volume without a chapter list counts as empty and adds nothing, not even its name.
        for (const WriteChapterBox& chapter : volume.chapters.value_or(QList<WriteChapterBox>())) {
            text += equals + juanPart + chapter.name + equals + QStringLiteral("\n\n");
            // Trimming comes first, so it sees the body's own ideographic spaces, before they are
            // turned into ASCII ones.
            text += plainIndent(StringExt::trimUnicode(chapter.content)) + QStringLiteral("\n\n");
        }
    }
    return text;
}

Result<QByteArray> WriteExportUtil::exportBookEpub(qint64 bookId, bool epubUseJuan, const std::optional<WriteJuanBox>& juan)
{
    auto found = WriteBookDao::getBookById(bookId);
    if (!found.ok())
        return Error{found.error()};
    // The query can succeed and still find no row; only that case shows the toast, while a failed
    // query returns its own error silently.
    if (!found.value()) {
        RvToast::showNormal(kBookMissing);
        return Error{kBookMissing};
    }
    WriteBookBox book = *found.value();
    auto juans = juansToExport(bookId, juan);
    if (!juans.ok())
        return Error{juans.error()};

    EpubBook epub;
    epub.name = book.name;
    epub.author = book.author.value_or(QString());
    epub.bookId = QString::number(book.id);
    const QString coverPath = RecordHelpers::getBgPicUrl(book, Global::getCoverImagePath());
    // The cover is optional: without a path, or when no regular file is there, both cover fields
    // keep their defaults and the export goes on.
    if (!coverPath.isEmpty() && QFileInfo(coverPath).isFile()) {
        epub.coverPath = coverPath;
        epub.coverName = QFileInfo(coverPath).fileName();
    }
    const QString description = book.description.value_or(QString());
    if (!description.isEmpty()) {
        // The description travels as a made-up chapter that is never saved. Its id comes from the
        // clock, and volume id 0 ties it to none of the exported volumes.
        WriteChapterBox intro;
        intro.id = Tools::nanoTime();
        intro.name = QStringLiteral("作品简介");
        intro.content = description;
        intro.bookId = book.id;
        intro.juanId = 0;
        epub.intro = intro;
    }
    // The list is moved out, so juans must not be read after this line.
    epub.juanList = std::move(juans).value();
    return EpubWriter::writeBook(epub, epubUseJuan);
}
