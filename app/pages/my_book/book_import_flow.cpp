#include "app/pages/my_book/book_import_flow.h"

#include "app/extention/extension.h"
#include "app/utils/import_util.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/toast_util.h"
#include "platform/desktop/desktop_services.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace book_import_flow_cpp {

// Runs the import on the next turn, so the loading overlay is on screen while it works.
void runUnderLoading(std::function<platform::Status()> work, std::function<void()> onRefresh)
{
    RvDialog::showLoading();
    QTimer::singleShot(0, qApp, [work = std::move(work), onRefresh = std::move(onRefresh)] {
        const platform::Status done = work();
        RvDialog::closeLoading();
        if (done)
            RvToast::showSuccess(BookImportFlow::kSuccess);
        else
            RvToast::showError(BookImportFlow::kFailed + done.error());
        if (onRefresh)
            onRefresh();
    });
}

// Asks for one file to open; `chosen` runs only when a file was picked while `context` (if any) lives.
void chooseFileThen(const QString& title, const QStringList& extensions, QObject* context,
                    std::function<void(const QString& path)> chosen)
{
    auto* dialogs = platform::desktop::DesktopServices::current().fileDialogs.get();
    if (!dialogs)
        return;
    dialogs->openFile(title, extensions, context, [chosen = std::move(chosen)](std::optional<QString> path) {
        if (path && !path->isEmpty())
            chosen(*path);
    });
}

} // namespace book_import_flow_cpp

using namespace book_import_flow_cpp;

BookImportFlow::FileKind BookImportFlow::kindOf(const QString& path)
{
    const QString name = StringExt::fileName(path);
    if (name.endsWith(QStringLiteral(".txt")))
        return FileKind::Txt;
    if (name.endsWith(QStringLiteral(".zip")))
        return FileKind::Zip;
    return FileKind::Unsupported;
}

const QString& BookImportFlow::importExplanation()
{
    static const QString text = QStringLiteral(
        "1. 仅支持 .zip 和 .txt 两种文件格式\n    \n2. 其中 .zip 格式需要满足压缩包里的文件结构如下：\n\n作品名称\n"
        "├── 分卷1\n│   ├── 章节1.txt\n│   ├── 章节2.txt\n│   └── 章节3.txt\n├── 分卷2\n│   ├── 章节1.txt\n"
        "│   ├── 章节2.txt\n│   └── 章节3.txt\n└── 大纲.txt\n\n3. .txt 只支持 UTF-8 和 GBK 两种编码格式\n\n"
        "4. .txt 默认以文件名作为作品名称，匹配到章节时，会导入到默认分卷；匹配不到章节时，会当作一个章节导入\n\n"
        "5. 如果不满足上述格式，请先自行调整格式后再导入哦～");
    return text;
}

void BookImportFlow::importBook(qint64 pid, QObject* context, std::function<void()> onRefresh)
{
    RvConfirmDialogOptions options;
    options.title = kImportTitle;
    options.msgTextAlign = Qt::AlignLeading;
    QPointer<QObject> guard(context);
    const bool hadContext = context != nullptr;
    RvDialog::showConfirmDialog(
        importExplanation(),
        [pid, guard, hadContext, onRefresh = std::move(onRefresh)]() mutable {
            if (hadContext && !guard)
                return;
            chooseFileThen(kChooseBookTitle, kBookExtensions, guard,
                           [pid, onRefresh = std::move(onRefresh)](const QString& path) {
                               importBookFile(path, pid, onRefresh);
                           });
        },
        options);
}

void BookImportFlow::importChapterToJuan(const WriteJuanBox& juan, QObject* context, std::function<void()> onRefresh)
{
    chooseFileThen(kChooseChapterTitle, kChapterExtensions, context,
                   [bookId = juan.bookId, juanId = juan.id, onRefresh = std::move(onRefresh)](const QString& path) {
                       importChapterFile(path, bookId, juanId, onRefresh);
                   });
}

void BookImportFlow::importBookFile(const QString& path, qint64 pid, std::function<void()> onRefresh)
{
    switch (kindOf(path)) {
    case FileKind::Txt:
        runUnderLoading([path, pid]() -> platform::Status {
            const auto book = ImportUtil::importTxtBook(path, pid);
            return book ? platform::Status::success() : platform::Status::failure(book.error());
        }, std::move(onRefresh));
        return;
    case FileKind::Zip:
        runUnderLoading([path, pid]() -> platform::Status {
            const auto books = ImportUtil::importZipBook(path, pid);
            return books ? platform::Status::success() : platform::Status::failure(books.error());
        }, std::move(onRefresh));
        return;
    case FileKind::Unsupported:
        RvToast::showNormal(kUnsupported);
        return;
    }
}

void BookImportFlow::importChapterFile(const QString& path, qint64 bookId, qint64 juanId,
                                       std::function<void()> onRefresh)
{
    if (kindOf(path) != FileKind::Txt) {
        RvToast::showNormal(kUnsupported);
        return;
    }
    runUnderLoading([path, bookId, juanId] {
        return ImportUtil::importTxtToJuan(StringExt::fileName(path), path, bookId, juanId);
    }, std::move(onRefresh));
}
