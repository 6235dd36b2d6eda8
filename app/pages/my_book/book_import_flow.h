#pragma once
// The user's side of importing: the shelf's "导入作品" (a TXT or ZIP file becomes new books in the
// category on screen) and the volume row's "导入章节" (a TXT file's chapters join the volume).
// The shelf's flow first explains which files it takes and asks to go on; each flow then picks one
// file with the native open dialog, runs the import under the loading overlay on the next turn of
// the event loop, then says how it went (the success toast "导入成功！", or why nothing was
// imported) and lets the caller refresh its list in either case. Cancelling a dialog ends the flow
// with nothing imported and nothing refreshed.
#include "app/database/tables/write_juan_box.h"

#include <QString>
#include <QStringList>
#include <functional>

class QObject;

class BookImportFlow {
public:
    enum class FileKind { Txt, Zip, Unsupported };
    // By the file's name, exact lower-case extension: "BOOK.TXT" is not accepted.
    static FileKind kindOf(const QString& path);

    // The whole flows. `context` is the page that started the flow: a file chosen after it closed
    // is dropped. The book flow imports into category `pid` (0 at the top of the shelf).
    static void importBook(qint64 pid, QObject* context, std::function<void()> onRefresh);
    static void importChapterToJuan(const WriteJuanBox& juan, QObject* context, std::function<void()> onRefresh);

    // The steps after the file was chosen.
    static void importBookFile(const QString& path, qint64 pid, std::function<void()> onRefresh);
    static void importChapterFile(const QString& path, qint64 bookId, qint64 juanId, std::function<void()> onRefresh);

    static inline const QString kImportTitle = QStringLiteral("导入作品说明");
    static inline const QString kChooseBookTitle = QStringLiteral("选择作品导入(.zip或.txt)");
    static inline const QStringList kBookExtensions{QStringLiteral("zip"), QStringLiteral("txt")};
    static inline const QString kChooseChapterTitle = QStringLiteral("选择章节导入(.txt)");
    static inline const QStringList kChapterExtensions{QStringLiteral("txt")};
    static inline const QString kUnsupported = QStringLiteral("作品格式不支持");
    static inline const QString kSuccess = QStringLiteral("导入成功！");
    static inline const QString kFailed = QStringLiteral("导入失败：");
    static const QString& importExplanation();
};
