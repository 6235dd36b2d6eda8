/*
 * Exports a timeline's events as a CSV file. exportCsv asks for a path, exportToCsv writes the
 * text built by csvText, and the outcome is shown as a toast or by revealing the file.
 */
#include "app/pages/my_book/book_detail/timeline_util.h"

#include "app/utils/tools_clock.h"
#include "app/utils/tools_util.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/file_util.h"
#include "lumenkit/utils/toast_util.h"
#include "platform/desktop/desktop_services.h"
#include "platform/desktop/file_dialogs.h"
#include "platform/text/csv.h"

using namespace Qt::StringLiterals;

namespace timeline_util {

namespace {

// Puts an apostrophe before text that starts with =, +, - or @, so that a spreadsheet reads it as
// text and not as a formula: "=1+1" becomes "'=1+1", while "a=b" is unchanged.
QString cell(const QString& text)
{
    static const QString formulaStarts = u"=+-@"_s;
    return !text.isEmpty() && formulaStarts.contains(text.front()) ? u"'"_s + text : text;
}

QString cell(const std::optional<QString>& text) { return cell(text.value_or(QString())); }

} // namespace

QString csvText(const QList<TimeLineEventBox>& events)
{
    platform::text::CsvRows rows;
    rows.reserve(events.size() + 1);
    // The header and the event rows must keep the same six columns in the same order.
    rows.append({u"标题"_s, u"内容"_s, u"时间"_s, u"地址"_s, u"是否右侧"_s, u"创建时间"_s});
    for (const TimeLineEventBox& event : events) {
        const QDateTime created = QDateTime::fromMSecsSinceEpoch(event.createTime, ToolsClock::timeZone());
        rows.append({cell(event.events), cell(event.remark), cell(event.showTime), cell(event.address),
                     event.isRight == 1 ? u"是"_s : u"否"_s, created.toString(u"yyyy/MM/dd HH:mm"_s)});
    }
    return platform::text::Csv::format(rows);
}

platform::Status exportToCsv(const QList<TimeLineEventBox>& events, const QString& path)
{
    // toUtf8 writes no byte-order mark.
    if (!FileUtil::writeFileAtomically(path, csvText(events).toUtf8()).ok())
        return platform::Status::failure(kWriteFailed);
    return platform::Status::success();
}

// The time is padded to two digits, so 14:07:09 ends the name as "14时07分09秒.csv".
QString csvFileName(const QString& name, const QDateTime& localNow)
{
    return name + u"_"_s + localNow.toString(u"yyyy年MM月dd日HH时mm分ss秒"_s) + u".csv"_s;
}

void exportCsv(const QString& name, const QList<TimeLineEventBox>& events, QObject* context)
{
    if (events.isEmpty()) {
        RvToast::showNormal(u"没有可导出的事件哦～"_s);
        return;
    }
    auto* dialogs = platform::desktop::DesktopServices::current().fileDialogs.get();
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(ToolsClock::currentTimeMillis(), ToolsClock::timeZone());
    // Holds its own copy of the events, as the dialog may answer after the caller's list is gone.
    // No path means cancelled; a failed write shows the status text and reveals nothing.
    auto done = [events](std::optional<QString> path) {
        RvDialog::closeLoading();
        if (!path) {
            RvToast::showNormal(u"已取消导出"_s);
            return;
        }
        if (const platform::Status written = exportToCsv(events, *path); !written.ok()) {
            RvToast::showNormal(written.error());
            return;
        }
        Tools::openInFinder(*path);
    };
    // Without a file dialog service the export ends the same way as a cancelled one.
    if (!dialogs) {
        done(std::nullopt);
        return;
    }
    dialogs->saveFile(u"导出时间轴"_s, csvFileName(name, now), {}, context, std::move(done));
}

} // namespace timeline_util
