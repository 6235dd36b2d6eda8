#pragma once
// The user's side of importing: the shelf's "导入作品" (a TXT or ZIP file becomes new books in the
// category on screen) and the volume row's "导入章节" (a TXT file's chapters join the volume).
// The shelf's flow first explains which files it takes and asks to go on; each flow then picks one
// file with the native open dialog, then reads it on a worker thread under the loading overlay,
// which shows how far the reading got; what was read is stored in one transaction back on the UI
// thread. Then it says how it went (the success toast "导入成功！", or why nothing was imported)
// and lets the caller refresh its list in either case. Cancelling a dialog ends the flow with
// nothing imported and nothing refreshed; closing the page that started it, or cancelling the
// task, stops the reading, stores nothing and calls nothing back.
#include "app/database/tables/write_juan_box.h"
#include "platform/core/background_task.h"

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

    // The steps after the file was chosen; `context` receives the answer (none after it closed).
    static platform::BackgroundTask importBookFile(const QString& path, qint64 pid, QObject* context,
                                                   std::function<void()> onRefresh);
    static platform::BackgroundTask importChapterFile(const QString& path, qint64 bookId, qint64 juanId,
                                                      QObject* context, std::function<void()> onRefresh);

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
