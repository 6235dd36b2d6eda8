#pragma once
// The five line charts of the statistics charts tab over a list of day, month or year records:
// which value each chart takes of a record, the y step that puts the axis top about a fifth above
// the greatest value, the x labels by mode, and the chart delegate made of them. Counters of a
// synced record may be far beyond 32 bits: values are taken as 64-bit integers and drawn as reals.
#include "app/database/tables/write_day_record_box.h"
#include "lumenkit/widgets/chart/rv_line_chart_delegate.h"

#include <QColor>
#include <functional>
#include <memory>

namespace CountChartLines {

enum Mode { byDay = 0, byMonth = 1, byYear = 2 };

using ValueOf = std::function<double(const WriteDayRecordBox&)>;

// "日", "月" or "年".
QString unitWord(int mode);
// Whole minutes of a duration, half away from zero.
qint64 wholeMinutes(qint64 millis);
// Characters (showType 1: with punctuation, else text characters) per whole active minute,
// truncated; 0 when there is no whole minute.
qint64 speedOf(const WriteDayRecordBox& record, qint64 showType);
// round(round(max / 5) × 6 / 5), or 20 when that or max is 0.
double yStepFor(double max);
// The x label of a record's creation time: "03/05" by day, "25/03" by month, "2025" by year.
QString xLabelOf(qint64 createTime, int mode);

struct ChartLook {
    int mode = byDay;
    QColor color;
    bool dark = false;
};

// One chart over the records (at least one x label, none drawn without records).
std::unique_ptr<RvLineChartDelegate> buildLineChartCharCommon(const QList<WriteDayRecordBox>& records,
                                                              const ValueOf& value, const ChartLook& look);

struct ChartKind {
    QString title; // with the unit word for the mode
    ValueOf value;
};
// The five charts in their order: characters, stay time, active time, idle time, speed.
QList<ChartKind> chartKinds(int mode, qint64 showType);

} // namespace CountChartLines
