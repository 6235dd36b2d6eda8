/*
 * Keeps the look and the switches of the picture in one state object and turns the shown column
 * into PNG files. Start-up fills the state in two steps, colours first, then the rest of the look;
 * each toggle flips one flag and calls update(). Saving takes nothing but the title from the
 * state: it finds the column through the capture box, asks for a path, finds the column again when
 * the dialog answers and hands it to long_pic_parts::write().
 */
#include "app/pages/my_book/edit_chapter/long_pic/export_long_pic_controller.h"

#include "app/pages/my_book/edit_chapter/chapter_export_flow.h"
#include "app/pages/my_book/edit_chapter/long_pic/long_pic_column.h"
#include "app/pages/my_book/edit_chapter/long_pic/long_pic_parts.h"
#include "app/utils/theme_utils.h"
#include "app/utils/tools_clock.h"
#include "app/utils/tools_util.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/vn_capture_box.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/toast_util.h"
#include "platform/desktop/desktop_services.h"

#include <QDebug>
#include <QPointer>

ExportLongPicController::ExportLongPicController(const QString& title, const QString& content, QObject* parent)
    : RvPageController(parent), maxPartPixels(long_pic_parts::kMaxPartPixels), openResult(&Tools::openInFinder),
      _capture(new VnCaptureController(this))
{
    state.title = title;
    state.content = content;
}

void ExportLongPicController::onInit()
{
    // The colours come first: initFormat() replaces the whole look and carries over just the two
    // set here.
    initTheme();
    initFormat();
    update();
}

void ExportLongPicController::initTheme()
{
    const bool night = ThemeUtils::isDarkMode();
    state.look.text = QColor::fromRgba(WriteSpUtil::getTextColor(night));
    state.look.background = QColor::fromRgba(WriteSpUtil::getBgColor(night));
}

void ExportLongPicController::initFormat()
{
    // The assignment below overwrites every field of the look, so the two colours are set aside
    // and put back after it.
    const QColor text = state.look.text;
    const QColor background = state.look.background;
    state.look = editor_text_look::PageLook::fromPreferences(ThemeUtils::isDarkMode());
    state.look.text = text;
    state.look.background = background;
    // A starting value only: the menu later flips gridVisible and leaves look.gridLines as it was.
    state.gridVisible = state.look.gridLines;
    state.waterVisible = WriteSpUtil::getExportWaterEnable();
}

void ExportLongPicController::setGridVisible()
{
    state.gridVisible = !state.gridVisible;
    update();
}

void ExportLongPicController::setWaterVisible()
{
    state.waterVisible = !state.waterVisible;
    update();
}

void ExportLongPicController::setBorderVisible()
{
    state.borderVisible = !state.borderVisible;
    update();
}

void ExportLongPicController::shareLongPic()
{
    RvDialog::showLoading();
    VnCaptureBox* box = _capture->box();
    // Without a visible box that holds a LongPicColumn there is nothing to render; this early
    // return also has to take down the loading sign raised above.
    if (!box || !box->isVisible() || !qobject_cast<LongPicColumn*>(box->child())) {
        RvDialog::closeLoading();
        return;
    }
    // The clock counts microseconds while Qt wants milliseconds, hence the division by 1000.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(ToolsClock::nowMicros() / 1000, ToolsClock::timeZone());
    const QString fileName = ChapterExportFlow::exportFileName(state.title, now, QStringLiteral(".png"));
    auto* dialogs = platform::desktop::DesktopServices::current().fileDialogs.get();
    if (!dialogs) {
        RvDialog::closeLoading();
        RvToast::showNormal(ChapterExportFlow::kCancelled);
        return;
    }
    // The answer may come after the controller is gone, so the callback holds a guarded pointer
    // and tests it before use.
    QPointer<ExportLongPicController> self(this);
    dialogs->saveFile(kSaveTitle, fileName, {}, this, [self](std::optional<QString> path) {
        RvDialog::closeLoading();
        if (!path) {
            RvToast::showNormal(ChapterExportFlow::kCancelled);
            return;
        }
        // Looked up afresh instead of captured, as the box or its child may have changed while the
        // dialog was open.
        VnCaptureBox* shown = self ? self->_capture->box() : nullptr;
        auto* column = shown ? qobject_cast<LongPicColumn*>(shown->child()) : nullptr;
        if (!column)
            return;
        const auto written = long_pic_parts::write(column, column->textLines(), *path, self->maxPartPixels);
        if (!written.ok()) {
            qDebug() << "long picture:" << written.error();
            RvToast::showNormal(ChapterExportFlow::kFailed);
            return;
        }
        // The first part keeps the chosen path unchanged, so this path names a written file even
        // when the picture was cut into several.
        if (self->openResult)
            self->openResult(*path);
    });
}
