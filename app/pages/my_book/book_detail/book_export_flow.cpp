/*
 * Exports a book, or one juan of it, through a chain of steps: a sheet for the format, a dialog
 * for the options, building the content, asking for the path and writing. The content is built
 * before the path is asked, so a failed build never opens the save dialog. The sheet and options
 * callbacks hold a QPointer to the flow and do nothing once it is gone. The loading indicator that
 * exportBook() shows stays up until finish() or the save callback closes it.
 */
#include "app/pages/my_book/book_detail/book_export_flow.h"

#include "app/extention/extension.h"
#include "app/pages/my_book/book_detail/export_options_view.h"
#include "app/utils/docx_template_util.h"
#include "app/utils/tools_util.h"
#include "app/utils/write_export_util.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/file_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/form/rv_form_util.h"
#include "lumenkit/widgets/bottomSheet/rv_bottom_sheet_manager.h"
#include "platform/desktop/desktop_services.h"

#include <memory>

namespace book_export_flow_detail {

QList<RvActionListData> formatEntries()
{
    QList<RvActionListData> entries;
    // The position of the tapped entry is passed on as the format, so this order has to agree with
    // the Txt, Epub and Docx constants. The ids are the same positions as text: "0", "1", "2".
    for (const QString& text : {QStringLiteral("TXT(.txt)"), QStringLiteral("Epub(.epub)"), QStringLiteral("Word(.docx)")})
        entries.append(RvActionListData{text, QString::number(entries.size()), std::nullopt, QString()});
    return entries;
}

} // namespace book_export_flow_detail

BookExportFlow::BookExportFlow(std::function<std::optional<WriteBookBox>()> book, QObject* parent)
    : QObject(parent), openResult(&Tools::openInFinder), _book(std::move(book))
{
}

// Book "A" by "C" with juan "B" gives 《A》(B)[C] before safeFileName(). An absent author leaves
// empty brackets. The extension is added after that call, so it is not altered by it.
QString BookExportFlow::defaultFileName(const std::optional<WriteBookBox>& book, const std::optional<WriteJuanBox>& juan,
                                        const QString& extension)
{
    const QString name = book ? book->name : QString();
    const QString author = book ? book->author.value_or(QString()) : QString();
    QString base = QStringLiteral("《") + name + QStringLiteral("》");
    if (juan && !juan->name.isEmpty())
        base += QLatin1Char('(') + juan->name + QLatin1Char(')');
    base += QLatin1Char('[') + author + QLatin1Char(']');
    return StringExt::safeFileName(base) + extension;
}

void BookExportFlow::exportFullBook()
{
    RvBottomSheetManager::showActionList(
        book_export_flow_detail::formatEntries(),
        [guard = QPointer<BookExportFlow>(this)](int index, const RvActionListData&) {
            if (guard)
                guard->chooseOptions(index, std::nullopt);
        });
}

void BookExportFlow::exportSingleJuanTxtBook(const WriteJuanBox& juan)
{
    RvBottomSheetManager::showActionList(
        book_export_flow_detail::formatEntries(),
        [guard = QPointer<BookExportFlow>(this), juan](int index, const RvActionListData&) {
            if (guard)
                guard->chooseOptions(index, juan);
        });
}

void BookExportFlow::chooseOptions(int format, const std::optional<WriteJuanBox>& juan)
{
    QList<ExportOption> items;
    QString title;
    if (format == Epub) {
        title = QStringLiteral("合并导出电子书(epub)");
        items = {{QStringLiteral("item1"), QStringLiteral("带分卷目录导出")}};
    } else {
        // Txt and Docx share their options because both are made from the text of exportBookTxt();
        // only the title differs.
        title = format == Txt ? QStringLiteral("合并导出电子书(txt)") : QStringLiteral("合并导出电子书(word)");
        items = {{QStringLiteral("item1"), QStringLiteral("章节名前后使用\"===\"拼接")},
                 {QStringLiteral("item2"), QStringLiteral("章节名前插入分卷名")}};
    }
    // The rows keep the choice; they outlive the dialog's widgets.
    const RvFormEntities form = ExportOptionsView::buildForm(items);
    RvCustomDialogOptions dialog;
    dialog.title = title;
    dialog.expandContent = true;
    // The form is captured by value next to the flow's guard, so the checked rows can still be
    // read when the button is tapped.
    dialog.onRightTap = [guard = QPointer<BookExportFlow>(this), form, format, juan] {
        if (!guard)
            return;
        Options options;
        options.juanBox = juan;
        if (format == Epub) {
            options.epubUseJuan = RvFormUtil::isCheckedOr(form, QStringLiteral("item1"), true);
        } else {
            options.txtUseEquals = RvFormUtil::isCheckedOr(form, QStringLiteral("item1"), true);
            options.txtUseJuanName = RvFormUtil::isCheckedOr(form, QStringLiteral("item2"), true);
        }
        guard->exportBook(format, options);
    };
    RvDialog::showCustomDialog([form] { return new ExportOptionsView(form); }, dialog);
}

// An empty failure shows no toast. Callers pass done by reference and it is moved out here, so
// they must not use it again.
void BookExportFlow::finish(const QString& failure, std::function<void()>& done)
{
    RvDialog::closeLoading();
    if (!failure.isEmpty())
        RvToast::showNormal(failure);
    // The callback runs from a local variable, so it survives its own call even if that call
    // destroys whatever held it.
    if (auto callback = std::move(done))
        callback();
}

void BookExportFlow::askPathThen(const QString& fileName, std::function<void()> done,
                                 std::function<platform::Status(const QString& path)> write)
{
    auto* dialogs = platform::desktop::DesktopServices::current().fileDialogs.get();
    if (!dialogs) {
        // With no file dialog service there is no way to get a path, so this ends like a cancelled
        // save.
        finish(kCancelled, done);
        return;
    }
    dialogs->saveFile(kSaveTitle, fileName, {}, this,
                      [this, done = std::move(done), write = std::move(write)](std::optional<QString> path) mutable {
                          if (!path) {
                              finish(kCancelled, done);
                              return;
                          }
                          // The indicator is closed only after the write, so it also covers the
                          // writing time.
                          const platform::Status written = write(*path);
                          RvDialog::closeLoading();
                          if (written.ok())
                              openResult(*path);
                          else
                              RvToast::showNormal(kFailed);
                          // done runs after a failed write as well, so it signals the end of the
                          // export and not its success.
                          if (auto callback = std::move(done))
                              callback();
                      });
}

void BookExportFlow::exportBook(int format, const Options& options, std::function<void()> done)
{
    RvDialog::showLoading();
    // The book is fetched at each export, so the export uses what _book returns now and not at
    // construction.
    const std::optional<WriteBookBox> book = _book();

    if (format == Epub) {
        // Without a book the epub export gets id 0, while the text export below receives the empty
        // optional itself.
        auto bytes = WriteExportUtil::exportBookEpub(book ? book->id : 0, options.epubUseJuan, options.juanBox);
        if (!bytes.ok()) {
            finish(kFailed, done);
            return;
        }
        askPathThen(defaultFileName(book, options.juanBox, QStringLiteral(".epub")), std::move(done),
                    [bytes = std::move(bytes).value()](const QString& path) {
                        return FileUtil::writeFileAtomically(path, bytes);
                    });
        return;
    }

    auto text = WriteExportUtil::exportBookTxt(book, options.juanBox, options.txtUseEquals, options.txtUseJuanName);
    if (!text.ok()) {
        finish(kFailed, done);
        return;
    }
    if (format == Docx) {
        askPathThen(defaultFileName(book, options.juanBox, QStringLiteral(".docx")), std::move(done),
                    [text = std::move(text).value()](const QString& path) {
                        // The whole export text goes into the template as the value of one key.
                        return DocxTemplateUtil::generateDocxFromAssets(path, {{QStringLiteral("multilineText2"), text}});
                    });
        return;
    }
    askPathThen(defaultFileName(book, options.juanBox, QStringLiteral(".txt")), std::move(done),
                [text = std::move(text).value()](const QString& path) {
                    return FileUtil::writeFileAtomically(path, text.toUtf8());
                });
}
