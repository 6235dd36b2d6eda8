/*
 * Gathers the figures of one calendar year into a report and exports the report's picture as a PNG
 * file. countDataForYear() works on the year it is given and changes no state, while setYear()
 * changes the selected year and asks for a rebuild. shareLongPic() captures the picture first,
 * then asks for a path, and writes and opens the file in the dialog's callback.
 */
#include "app/pages/data_count/year_report_controller.h"

#include "app/database/db_manager/card_dao.h"
#include "app/database/db_manager/mind_map_dao.h"
#include "app/database/db_manager/note_dao.h"
#include "app/database/db_manager/time_line_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_day_record_dao.h"
#include "app/extention/extension.h"
#include "app/utils/account_util.h"
#include "app/utils/tools_clock.h"
#include "app/utils/tools_util.h"
#include "app/widgets/vn_capture_box.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/file_util.h"
#include "lumenkit/utils/toast_util.h"
#include "platform/core/result_try.h"
#include "platform/desktop/desktop_services.h"

#include <QBuffer>
#include <QDateTime>
#include <QDebug>
#include <QPointer>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace year_report_controller_detail {

// Midnight is taken in the clock's time zone, so the limits of a year follow the zone the app uses
// and not UTC.
qint64 localMillis(QDate date)
{
    return QDateTime(date, QTime(0, 0), ToolsClock::timeZone()).toMSecsSinceEpoch();
}

// Copies the fields common to days and months; H decides which of the two highlight types comes
// out.
template <class H>
H highlight(const QString& title, const WriteHighlight& best, QColor color)
{
    H out;
    out.title = title;
    out.date = best.date;
    out.qty = best.qty;
    out.duration = best.duration;
    out.color = color;
    return out;
}

} // namespace year_report_controller_detail

using namespace year_report_controller_detail;

YearReportController::YearReportController(QObject* parent)
    : RvPageController(parent), _capture(new VnCaptureController(this))
{
    // The zone matters around New Year, when the local year can differ from the year in UTC.
    const int year = QDateTime::fromMSecsSinceEpoch(ToolsClock::currentTimeMillis(), ToolsClock::timeZone()).date().year();
    state.year = year;
    state.currentYear = year;
    // Held as a replaceable function, so the step after an export can be exchanged without
    // touching shareLongPic().
    openResult = [](const QString& path) { Tools::openInFinder(path); };
}

void YearReportController::setYear(int year)
{
    state.year = year;
    update();
}

platform::Result<TarroYearReport> YearReportController::countDataForYear(int year) const
{
    const qint64 start = localMillis(QDate(year, 1, 1));
    // The last millisecond of the year: the next year's first midnight less 1. Taking it from the
    // calendar keeps leap years and changes of the clock right.
    const qint64 end = localMillis(QDate(year + 1, 1, 1)) - 1;
    TarroYearReport report;
    LET(sums, WriteDayRecordDao::countYearData(year));
    report.writeCharCount = sums.writeCharCount;
    report.createBookCount = sums.createBookCount;
    // The names differ between the two records: active time comes from realWriteDuration and stay
    // time from writeDuration.
    report.activeTime = millisToHourMinuteFields(sums.realWriteDuration);
    report.idleTime = millisToHourMinuteFields(sums.idleDuration);
    report.stayTime = millisToHourMinuteFields(sums.writeDuration);
    LET(days, WriteDayRecordDao::writeDaysOfDuration(start, end));
    report.writeDays = days;
    LET(chapters, WriteChapterDao::findChapterCreateQtyOfDuration(start, end));
    report.createChapterCount = chapters;
    LET(gangs, WriteChapterDao::findGangCreateQtyOfDuration(start, end));
    report.createGangCount = gangs;
    LET(cards, CardDao::getCountByCreateTime(start, end));
    report.createCardCount = cards;
    LET(timelines, TimeLineDao::getCountByCreateTime(start, end));
    report.createTimelineCount = timelines;
    LET(maps, MindMapDao::getCountByCreateTime(start, end));
    report.createMindMapCount = maps;
    LET(notes, NoteDao::getCountByCreateTime(start, end));
    report.createNoteCount = notes;

    LET(mostQtyDay, WriteDayRecordDao::mostQtyDayOfDuration(start, end));
    LET(mostTimeDay, WriteDayRecordDao::mostTimeDayOfDuration(start, end));
    LET(mostQtyMonth, WriteDayRecordDao::mostQtyMonthOfYear(year));
    LET(mostTimeMonth, WriteDayRecordDao::mostTimeMonthOfYear(year));
    report.dayHighlights = {
        highlight<DayHighlight>(u"码字最多的一天"_s, mostQtyDay, QColor(0xFF, 0x57, 0x22)),
        highlight<DayHighlight>(u"码字最久的一天"_s, mostTimeDay, QColor(0x4C, 0xAF, 0x50)),
    };
    report.monthHighlights = {
        highlight<MonthHighlight>(u"码字最多的月份"_s, mostQtyMonth, QColor(0x67, 0x3A, 0xB7)),
        highlight<MonthHighlight>(u"码字最久的月份"_s, mostTimeMonth, QColor(0x44, 0x8A, 0xFF)),
    };

    // Without a positive registration time the field stays empty, which the report page takes as
    // the sign to leave out its closing line. Otherwise whole days count: 36 hours are 129,600,000
    // ms and give 1. The absolute value keeps the number from going negative when the registration
    // lies ahead of the clock.
    const qint64 registered = AccountUtils::getRegisterDate();
    if (registered > 0)
        report.daysSinceRegistration = std::llabs(ToolsClock::currentTimeMillis() - registered) / 86'400'000;
    return report;
}

// The placeholder for an empty name also ends up in the export's file name.
QString YearReportController::userName()
{
    const QString name = AccountUtils::getUsername();
    return name.isEmpty() ? u"未登录"_s : name;
}

QString YearReportController::exportFileName() const
{
    return StringExt::safeFileName(userName() + u"的"_s + QString::number(state.year) + u"年度写作数据_Pennova.png"_s);
}

void YearReportController::shareLongPic()
{
    // The loading indicator stays up while the file dialog is open, so each way out, the callback
    // included, has to close it.
    RvDialog::showLoading();
    const auto captured = _capture->capture();
    // Empty bytes are the one sign of failure below, whether the capture failed, brought no
    // picture or could not be encoded. That is why a failed save clears what it may already have
    // written.
    QByteArray png;
    if (captured.ok() && captured.value()) {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!captured.value()->save(&buffer, "PNG"))
            png.clear();
    }
    if (png.isEmpty()) {
        if (!captured.ok())
            qDebug() << "year report picture:" << captured.error();
        RvDialog::closeLoading();
        RvToast::showNormal(kFailed);
        return;
    }
    auto* dialogs = platform::desktop::DesktopServices::current().fileDialogs.get();
    // Without a file dialog there is nowhere to save, and the user sees the same message as after
    // cancelling.
    if (!dialogs) {
        RvDialog::closeLoading();
        RvToast::showNormal(kCancelled);
        return;
    }
    QPointer<YearReportController> self(this);
    // The callback holds its own copy of the bytes, because it may run after this method has
    // returned.
    dialogs->saveFile(kSaveTitle, exportFileName(), {u"png"_s}, this, [self, png](std::optional<QString> path) {
        RvDialog::closeLoading();
        if (!path) {
            RvToast::showNormal(kCancelled);
            return;
        }
        // The dialog has asked before replacing a file; the new one takes its place only once whole.
        const platform::Status written = FileUtil::writeFileAtomically(*path, png);
        if (!written.ok()) {
            qDebug() << "year report picture:" << written.error();
            RvToast::showNormal(kFailed);
            return;
        }
        // If the controller is gone by now, the file has still been written; only opening it is
        // skipped.
        if (self && self->openResult)
            self->openResult(*path);
    });
}
