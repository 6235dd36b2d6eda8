/*
 * Carries an import from the user's choice of a file to stored rows. The two entry points pick a
 * file and hand its path to a file step, which checks the extension and gives one shared runner
 * two functions: a read that turns the file into a plan, and a store that writes that plan. The
 * read runs on a worker thread and only builds the plan; the store, the toast and the refresh
 * follow once it has finished. TXT and ZIP therefore differ only in the plan type and these two
 * functions.
 */
#include "app/pages/my_book/book_import_flow.h"

#include "app/config/global.h"
#include "app/extention/extension.h"
#include "app/utils/import_util.h"
#include "lumenkit/resources/l10n/rv_intl.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/toast_util.h"
#include "platform/desktop/desktop_services.h"

#include <QCoreApplication>
#include <QPointer>

namespace book_import_flow_cpp {

// Reads on a worker thread under the loading overlay with its progress, then stores on this
// thread and says how it went. A stopped or abandoned reading stores, says and refreshes nothing;
// only the overlay comes down.
template <class Plan>
platform::BackgroundTask runUnderLoading(QObject* context,
                                         std::function<platform::Result<Plan>(platform::BackgroundControl&)> read,
                                         std::function<platform::Status(const Plan&)> store,
                                         std::function<void()> onRefresh)
{
    // The overlay goes up before the task starts and comes down in one of two places: the finish
    // function or the stop function at the end of the call. Another way out of the task would need
    // its own closeLoading.
    RvDialog::showLoading();
    // Without a page the application object stands in as the receiver, so the result is still
    // delivered.
    return platform::runInBackground<platform::Result<Plan>>(
        context ? context : qApp, std::move(read),
        [store = std::move(store), onRefresh = std::move(onRefresh)](platform::Result<Plan> plan) {
            // A failed reading skips the store and passes its own error on, so both kinds of
            // failure share one message. The store runs while the overlay is still up; the toast
            // comes after it is closed.
            const platform::Status done = plan ? store(*plan) : platform::Status::failure(plan.error());
            RvDialog::closeLoading();
            if (done)
                RvToast::showSuccess(BookImportFlow::kSuccess);
            else
                RvToast::showError(BookImportFlow::kFailed + done.error());
            if (onRefresh)
                onRefresh();
        },
        [](double fraction) { RvDialog::showProgress(fraction, RvIntl::currentResource().loading()); },
        [] { RvDialog::closeLoading(); });
}

// Asks for one file to open; `chosen` runs only when a file was picked while `context` (if any) lives.
void chooseFileThen(const QString& title, const QStringList& extensions, QObject* context,
                    std::function<void(const QString& path)> chosen)
{
    // Where there is no file dialog service the flow ends here silently and `chosen` is not
    // called.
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

// Only the file name counts, not the folders before it, and its last extension decides:
// "draft.txt.zip" fails the first test and is Zip, while a name without an extension is
// Unsupported.
BookImportFlow::FileKind BookImportFlow::kindOf(const QString& path)
{
    const QString name = StringExt::fileName(path);
    if (name.endsWith(QStringLiteral(".txt")))
        return FileKind::Txt;
    if (name.endsWith(QStringLiteral(".zip")))
        return FileKind::Zip;
    return FileKind::Unsupported;
}

// Built on the first call and kept, so the returned reference stays valid afterwards.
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
    // A QPointer is null both for a destroyed page and for one that was never given. hadContext
    // tells them apart: a call without a page goes on, a closed page ends the flow.
    QPointer<QObject> guard(context);
    const bool hadContext = context != nullptr;
    RvDialog::showConfirmDialog(
        importExplanation(),
        [pid, guard, hadContext, onRefresh = std::move(onRefresh)]() mutable {
            if (hadContext && !guard)
                return;
            // onRefresh is moved on here, which is why the lambda is mutable and good for one
            // confirmation.
            chooseFileThen(kChooseBookTitle, kBookExtensions, guard,
                           [pid, guard, onRefresh = std::move(onRefresh)](const QString& path) {
                               importBookFile(path, pid, guard, onRefresh);
                           });
        },
        options);
}

void BookImportFlow::importChapterToJuan(const WriteJuanBox& juan, QObject* context, std::function<void()> onRefresh)
{
    QPointer<QObject> guard(context);
    // Only the two ids are taken from juan, because the caller's reference may be gone when the
    // dialog answers.
    chooseFileThen(kChooseChapterTitle, kChapterExtensions, context,
                   [bookId = juan.bookId, juanId = juan.id, guard,
                    onRefresh = std::move(onRefresh)](const QString& path) {
                       importChapterFile(path, bookId, juanId, guard, onRefresh);
                   });
}

// Returns the task so that the caller can cancel it. An unsupported file gives an empty task, a
// toast and no refresh.
platform::BackgroundTask BookImportFlow::importBookFile(const QString& path, qint64 pid, QObject* context,
                                                        std::function<void()> onRefresh)
{
    using Rules = ImportUtil::TitleRules;
    switch (kindOf(path)) {
    case FileKind::Txt:
        return runUnderLoading<ImportUtil::TxtPlan>(
            context,
            [path](platform::BackgroundControl& control) {
                return ImportUtil::readTxtPlan(path, StringExt::fileName(path), Rules::Book, &control);
            },
            [pid](const ImportUtil::TxtPlan& plan) -> platform::Status {
                // The runner expects a plain Status, so the stored book is dropped and only
                // success or the error text goes on.
                const auto book = ImportUtil::storeTxtBook(plan, pid);
                return book ? platform::Status::success() : platform::Status::failure(book.error());
            },
            std::move(onRefresh));
    case FileKind::Zip:
        // The work folder is looked up while the lambda is built, on the calling thread; the
        // worker gets the finished path.
        return runUnderLoading<QList<ImportUtil::ZipBook>>(
            context,
            [path, workFolder = Global::getTempUnZipPath()](platform::BackgroundControl& control) {
                return ImportUtil::readZipPlan(path, workFolder, &control);
            },
            [pid](const QList<ImportUtil::ZipBook>& books) -> platform::Status {
                const auto ids = ImportUtil::storeZipBooks(books, pid);
                return ids ? platform::Status::success() : platform::Status::failure(ids.error());
            },
            std::move(onRefresh));
    case FileKind::Unsupported:
        RvToast::showNormal(kUnsupported);
        return {};
    }
    return {};
}

platform::BackgroundTask BookImportFlow::importChapterFile(const QString& path, qint64 bookId, qint64 juanId,
                                                           QObject* context, std::function<void()> onRefresh)
{
    // Checked here too, since a path can reach this step without the dialog. A ZIP is refused as
    // well: it describes whole books, not chapters for one volume.
    if (kindOf(path) != FileKind::Txt) {
        RvToast::showNormal(kUnsupported);
        return {};
    }
    return runUnderLoading<ImportUtil::TxtPlan>(
        context,
        [path](platform::BackgroundControl& control) {
            return ImportUtil::readTxtPlan(path, StringExt::fileName(path), ImportUtil::TitleRules::Juan, &control);
        },
        [bookId, juanId](const ImportUtil::TxtPlan& plan) { return ImportUtil::storeTxtInJuan(plan, bookId, juanId); },
        std::move(onRefresh));
}
