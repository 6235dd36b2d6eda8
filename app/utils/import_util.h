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
// Every import has two halves. Reading (`read…Plan`) reads, unpacks, decodes, cuts and checks all
// of its input and touches no store, so it runs on a worker thread; it stops early when its
// control asks it to. Storing (`store…`) writes the plan in one transaction on the store's thread.
// When anything fails (a file in neither encoding, a broken or unsafe ZIP, a chapter too long, a
// store error) the store is left exactly as it was and the error text says why, in Chinese.
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "platform/archive/zip_archive.h"
#include "platform/core/result.h"

#include <QList>
#include <QString>
#include <optional>

namespace platform {
class BackgroundControl;
}

// The bounds an import holds its input to.
struct ImportLimits {
    // The longest chapter (UTF-16 units) an import stores: a whole book of ten million characters
    // still fits one chapter, and nothing comes near the store's limit on one value.
    static constexpr qsizetype kDefaultMaxChapterChars = 10'000'000;
    qsizetype maxChapterChars = kDefaultMaxChapterChars;
    // A book ZIP: unpacked no bigger than twice the largest text file, no entry bigger than the
    // longest chapter in any encoding, and no entry that unpacks to over 200 times its stored size
    // (prose deflates to about a third; a bomb is refused from its headers).
    platform::archive::ZipLimits zip = defaultZip();

    static platform::archive::ZipLimits defaultZip();
};

class ImportUtil {
public:
    // The title rules of a new book, or the slightly stricter ones of chapters added to a volume.
    enum class TitleRules { Book, Juan };

    using TxtChapter = WriteChapterDao::TextChapter;

    using Limits = ImportLimits;

    // A text file read for the store.
    struct TxtPlan {
        QString name;                               // from the file name
        std::optional<QList<TxtChapter>> chapters;  // none when the file has no titles
        QString wholeText;                          // trimmed; the one chapter of a file without titles
    };

    // A ZIP file read for the store: its book folders in name order.
    struct ZipBook {
        QString name;
        struct Entry {
            std::optional<TxtChapter> outline;            // an outline file: its name and text
            std::optional<WriteJuanDao::JuanFolder> juan;  // a volume folder
        };
        QList<Entry> entries;  // in name order
    };

    // Every U+0000 goes and every "\r\n" becomes "\n", also where a removed character stood
    // between them, so no "\r\n" is left; any other "\r" stays.
    static QString normalize(QString text);
    // A book or chapter name from a file name: every ".txt" removed, then percent escapes decoded
    // (the text unchanged when they do not decode).
    static QString nameFromFileName(const QString& fileName);
    // The chapters found by the first usable title pattern, in text order, titles and bodies
    // trimmed; none when no pattern is usable.
    static std::optional<QList<TxtChapter>> splitChapters(const QString& text, TitleRules rules,
                                                          const platform::BackgroundControl* control = nullptr);
    // The whole file, decoded (UTF-8, else GBK) and normalised.
    static platform::Result<QString> readTxt(const QString& path, platform::BackgroundControl* control = nullptr);

    // Reading: the file at `path`, named by `fileName`, cut by `rules`. No store is touched.
    static platform::Result<TxtPlan> readTxtPlan(const QString& path, const QString& fileName, TitleRules rules,
                                                 platform::BackgroundControl* control = nullptr,
                                                 const Limits& limits = {});
    // Unpacks the ZIP file into `workFolder` (emptied first, removed afterwards) and reads its book
    // folders. No store is touched.
    static platform::Result<QList<ZipBook>> readZipPlan(const QString& zipPath, const QString& workFolder,
                                                        platform::BackgroundControl* control = nullptr,
                                                        const Limits& limits = {});

    // Storing: a new book in category `pid`, named after the file, with the volume "默认分卷"
    // holding the chapters. Returns the book's id.
    static platform::Result<qint64> storeTxtBook(const TxtPlan& plan, qint64 pid);
    // The chapters appended to an existing volume; a file without titles becomes one chapter
    // named after the file.
    static platform::Status storeTxtInJuan(const TxtPlan& plan, qint64 bookId, qint64 juanId);
    // One book per folder. Returns the new books' ids in import order.
    static platform::Result<QList<qint64>> storeZipBooks(const QList<ZipBook>& books, qint64 pid);

    // Both halves at once, on the calling thread.
    static platform::Result<qint64> importTxtBook(const QString& filePath, qint64 pid);
    static platform::Status importTxtToJuan(const QString& fileName, const QString& fullPath, qint64 bookId,
                                            qint64 juanId);
    // Unpacks into the program's unzip folder.
    static platform::Result<QList<qint64>> importZipBook(const QString& zipPath, qint64 pid);
    static platform::Result<QList<qint64>> importZipBookIn(const QString& zipPath, qint64 pid,
                                                           const QString& workFolder);

    static inline const QString kNoBookFolder = QStringLiteral("压缩包里没有作品文件夹（每个作品应是压缩包里的一个文件夹）");
    static inline const QString kUnsafeEntry = QStringLiteral("压缩包里有不安全的路径，已拒绝导入：%1");
    static inline const QString kCannotUnpack = QStringLiteral("无法创建解压文件夹：%1");
    // The chapter's name and the bound in units of ten thousand characters.
    static inline const QString kChapterTooLong = QStringLiteral("章节「%1」过长（超过 %2 万字），无法导入");
};
