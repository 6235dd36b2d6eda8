/*
 * Exports the open chapter in the format picked from a sheet. The three file formats share one
 * path: raise the loading overlay, take the chapter's data from the source, ask for a target,
 * write in the callback and finish in afterWrite. Each way out of that path, cancelled, failed or
 * done, has to close the overlay. The long picture is passed to a hook and uses neither overlay
 * nor file dialog.
 */
#include "app/pages/my_book/edit_chapter/chapter_export_flow.h"

#include "app/extention/extension.h"
#include "app/utils/chapter_pdf_util.h"
#include "app/utils/docx_template_util.h"
#include "app/utils/tools_clock.h"
#include "app/utils/tools_util.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/file_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/bottomSheet/rv_bottom_sheet_manager.h"
#include "platform/desktop/desktop_services.h"

#include <QPointer>

namespace chapter_export_flow_detail {

// The order matters: exportToFile switches on the index, so an entry added or moved here needs the
// same change there. The size before each append numbers the entries "0" to "3".
QList<RvActionListData> formatEntries()
{
    QList<RvActionListData> entries;
    for (const QString& text : {QStringLiteral("TXT(.txt)"), QStringLiteral("PDF(.pdf)"), QStringLiteral("Word(.docx)"),
                                QStringLiteral("长图(.png)")})
        entries.append(RvActionListData{text, QString::number(entries.size()), std::nullopt, QString()});
    return entries;
}

} // namespace chapter_export_flow_detail

ChapterExportFlow::ChapterExportFlow(Source source, QObject* parent)
    : QObject(parent), openResult(&Tools::openInFinder), _source(std::move(source))
{
}

QString ChapterExportFlow::exportFileName(const QString& title, const QDateTime& localTime, const QString& extension)
{
    // The quoted characters are literal text in the date format, so 09:07:02 ends the stamp with
    // 09时07分02秒. The extension is added after safeFileName, which therefore can't alter it.
    const QString stamp = localTime.toString(QStringLiteral("yyyy'年'MM'月'dd'日'HH'时'mm'分'ss'秒'"));
    return StringExt::safeFileName(title + QLatin1Char('_') + stamp) + extension;
}

void ChapterExportFlow::exportToFile()
{
    // The save methods read the source without asking this again.
    if (!_source.hasOpenChapter()) {
        RvToast::showNormal(kNoChapter);
        return;
    }
    RvBottomSheetManager::showActionList(
        chapter_export_flow_detail::formatEntries(),
        [guard = QPointer<ChapterExportFlow>(this)](int index, const RvActionListData&) {
            // The sheet can outlive the flow; a pick after that is ignored.
            if (!guard)
                return;
            switch (index) {
            case 0: guard->saveToTxt(); break;
            case 1: guard->saveToPdf(); break;
            case 2: guard->saveToWord(); break;
            default: guard->saveToLongPic(); break;
            }
        },
        QStringLiteral("导出为"));
}

// Expects the overlay to be up. Without a path, because the user cancelled or there are no file
// dialogs, it closes the overlay and `chosen` never runs; with a path, closing it is left to
// `chosen`.
void ChapterExportFlow::askPath(const QString& extension, std::function<void(const QString& path)> chosen)
{
    // The clock counts microseconds and Qt wants milliseconds: 1500000 becomes 1500.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(ToolsClock::nowMicros() / 1000, ToolsClock::timeZone());
    const QString fileName = exportFileName(_source.title(), now, extension);
    auto* dialogs = platform::desktop::DesktopServices::current().fileDialogs.get();
    const auto cancelled = [] {
        RvDialog::closeLoading();
        RvToast::showNormal(kCancelled);
    };
    if (!dialogs) {
        cancelled();
        return;
    }
    dialogs->saveFile(kSaveTitle, fileName, {}, this, [cancelled, chosen = std::move(chosen)](std::optional<QString> path) {
        if (!path) {
            cancelled();
            return;
        }
        chosen(*path);
    });
}

// Closes the overlay whatever the outcome. An empty failureToast makes a failed write silent, as
// the Word export wants.
void ChapterExportFlow::afterWrite(const QString& path, const platform::Status& written, const QString& failureToast)
{
    RvDialog::closeLoading();
    if (written.ok())
        openResult(path);
    else if (!failureToast.isEmpty())
        RvToast::showNormal(failureToast);
}

void ChapterExportFlow::saveToTxt()
{
    RvDialog::showLoading();
    // Put together before the dialog opens, so the file holds the chapter as it was when the
    // format was picked.
    const QString text = _source.title() + QStringLiteral("\n\n") + _source.content();
    askPath(QStringLiteral(".txt"), [this, text](const QString& path) {
        afterWrite(path, FileUtil::writeFileAtomically(path, text.toUtf8()), kFailed);
    });
}

void ChapterExportFlow::saveToPdf()
{
    RvDialog::showLoading();
    // The document is built before the dialog opens: a long chapter keeps the overlay up a while.
    auto font = ChapterPdfUtil::loadKaiFont();
    // A font that didn't load becomes a failed result of the same type, so the one check below
    // covers both steps.
    auto pdf = font.ok() ? ChapterPdfUtil::build(_source.title(), _source.content(), font.value())
                         : platform::Result<QByteArray>(platform::Error{font.error()});
    if (!pdf.ok()) {
        // afterWrite isn't reached from here, so the overlay is closed by hand.
        RvDialog::closeLoading();
        RvToast::showNormal(kFailed);
        return;
    }
    askPath(QStringLiteral(".pdf"), [this, bytes = std::move(pdf).value()](const QString& path) {
        afterWrite(path, FileUtil::writeFileAtomically(path, bytes), kFailed);
    });
}

void ChapterExportFlow::saveToWord()
{
    RvDialog::showLoading();
    // Only the text goes into the document; the title serves just for the file name.
    const QString content = _source.content();
    askPath(QStringLiteral(".docx"), [this, content](const QString& path) {
        // A failed document shows nothing further; the overlay still closes.
        afterWrite(path, DocxTemplateUtil::generateDocxFromAssets(path, {{QStringLiteral("multilineText2"), content}}),
                   QString());
    });
}

void ChapterExportFlow::saveToLongPic()
{
    // Without a hook set, the pick does nothing.
    if (openLongPicture)
        openLongPicture(_source.title(), _source.content());
}
