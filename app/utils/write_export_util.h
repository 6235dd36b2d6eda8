#pragma once
// The exported forms of a book: its plain text (also the body of the Word export) and the bytes
// of its EPUB file. A missing book shows the toast "作品不存在" and gives the error of that text.
#include "app/database/tables/write_book_box.h"
#include "app/database/tables/write_juan_box.h"
#include "platform/core/result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

class WriteExportUtil {
public:
    static inline const QString kBookMissing = QStringLiteral("作品不存在");

    // Three blank lines, "    《name》来自：author", the description block when there is one, then
    // every live chapter of the volume (or of every volume) as its title line and its body:
    //   [===][volume name + " "]chapter name[===]\n\n  trimmed body, "　　" as four spaces\n\n
    static platform::Result<QString> exportBookTxt(const std::optional<WriteBookBox>& book,
                                                   const std::optional<WriteJuanBox>& juan, bool txtUseEquals,
                                                   bool txtUseJuanName);

    // The EPUB 2 file of the book, or of the one volume, with one page per volume and a two-level
    // contents (`epubUseJuan`) or one flat contents page.
    static platform::Result<QByteArray> exportBookEpub(qint64 bookId, bool epubUseJuan,
                                                       const std::optional<WriteJuanBox>& juan);

    // The volumes to export, each with its live chapters in ascending display order: the given
    // volume alone, else every volume of the book (which also brings the counters up to date).
    static platform::Result<QList<WriteJuanBox>> juansToExport(qint64 bookId, const std::optional<WriteJuanBox>& juan);

    // A text as the exports write it: paragraph indentation "　　" as four ASCII spaces.
    static QString plainIndent(const QString& text);
};
