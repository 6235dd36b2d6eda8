#pragma once
// Bringing existing text into the store: a whole book from one text file or from a ZIP file of
// book folders, and the chapters of one text file into an existing volume.
//
// Text files are strict UTF-8, else GBK. A text file is cut into chapters by the first usable of
// three kinds of title line ("=== title ===", 「第…章」, "Chapter …"); text before the first title
// is not imported, and a file without titles becomes one chapter. A ZIP file holds one folder per
// book: ".txt" files directly in it become outline items, its sub-folders volumes with one chapter
// per ".txt" file.
//
// Every import reads, decodes and checks all of its input before it writes, and writes everything
// in one transaction: when anything fails (a file in neither encoding, a broken or unsafe ZIP, a
// store error) the store is left exactly as it was and the error text says why, in Chinese.
#include "app/database/db_manager/write_chapter_dao.h"
#include "platform/core/result.h"

#include <QList>
#include <QString>
#include <optional>

class ImportUtil {
public:
    // The title rules of a new book, or the slightly stricter ones of chapters added to a volume.
    enum class TitleRules { Book, Juan };

    using TxtChapter = WriteChapterDao::TextChapter;

    // Every U+0000 goes and every "\r\n" becomes "\n", also where a removed character stood
    // between them, so no "\r\n" is left; any other "\r" stays.
    static QString normalize(QString text);
    // A book or chapter name from a file name: every ".txt" removed, then percent escapes decoded
    // (the text unchanged when they do not decode).
    static QString nameFromFileName(const QString& fileName);
    // The chapters found by the first usable title pattern, in text order, titles and bodies
    // trimmed; none when no pattern is usable.
    static std::optional<QList<TxtChapter>> splitChapters(const QString& text, TitleRules rules);
    // The whole file, decoded (UTF-8, else GBK) and normalised.
    static platform::Result<QString> readTxt(const QString& path);

    // A new book in category `pid`, named after the file, with the volume "默认分卷" holding the
    // chapters. Returns the book's id.
    static platform::Result<qint64> importTxtBook(const QString& filePath, qint64 pid);
    // The chapters of the file appended to an existing volume; a file without titles becomes one
    // chapter named after `fileName`.
    static platform::Status importTxtToJuan(const QString& fileName, const QString& fullPath, qint64 bookId,
                                            qint64 juanId);
    // One book per top-level folder of the ZIP file (a "__MACOSX" folder is skipped), unpacked into
    // the program's unzip folder. Returns the new books' ids in import order.
    static platform::Result<QList<qint64>> importZipBook(const QString& zipPath, qint64 pid);
    // The same, unpacking into `workFolder`, which is emptied first and removed afterwards.
    static platform::Result<QList<qint64>> importZipBookIn(const QString& zipPath, qint64 pid,
                                                           const QString& workFolder);

    static inline const QString kNoBookFolder = QStringLiteral("压缩包里没有作品文件夹（每个作品应是压缩包里的一个文件夹）");
    static inline const QString kUnsafeEntry = QStringLiteral("压缩包里有不安全的路径，已拒绝导入：%1");
};
