#pragma once
// A timeline's events as a CSV file a spreadsheet opens: the header "标题, 内容, 时间, 地址,
// 是否右侧, 创建时间", one row per event, CR LF between rows, UTF-8 without a byte-order mark.
// A cell that a spreadsheet would read as a formula (one beginning with "=", "+", "-" or "@")
// gets a leading "'", so an author's text never runs as one.
#include "app/database/tables/time_line_event_box.h"
#include "platform/core/result.h"

#include <QDateTime>
#include <QList>
#include <QString>

class QObject;

namespace timeline_util {

// A drag's result for a shown list of types, timelines or events: the item at `from` goes to
// `to`, and every item takes sortIndex = its place and updateTime = now, ready to be stored in
// one write. False (nothing changed) for places outside the list or equal ones.
template <class T>
bool moveAndNumber(QList<T>& list, int from, int to, qint64 now)
{
    const int n = int(list.size());
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return false;
    list.insert(to, list.takeAt(from));
    for (int i = 0; i < n; ++i) {
        list[i].sortIndex = i;
        list[i].updateTime = now;
    }
    return true;
}

inline const QString kWriteFailed = QStringLiteral("导出失败：无法写入该文件，请换一个位置再试");

// The file's text.
QString csvText(const QList<TimeLineEventBox>& events);
// Writes the text to `path` in one step: a failed write leaves no part of a file.
platform::Status exportToCsv(const QList<TimeLineEventBox>& events, const QString& path);
// The proposed name: name + "_" + local time as 2024年03月05日14时07分09秒 + ".csv".
QString csvFileName(const QString& name, const QDateTime& localNow);

// The export of a menu: no events, the toast "没有可导出的事件哦～"; else the save dialog
// "导出时间轴" with the proposed name, the file written and its folder opened. A cancel gives
// "已取消导出", a write error kWriteFailed.
void exportCsv(const QString& name, const QList<TimeLineEventBox>& events, QObject* context);

} // namespace timeline_util
