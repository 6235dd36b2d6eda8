/*
 * Turns day, month or year records into the data of the line charts. chartKinds pairs each title
 * with a function that takes one number from a record, and buildLineChartCharCommon applies such a
 * function to every record to get the points, the axis step and the labels. Nothing is kept
 * between calls.
 */
#include "app/pages/data_count/count_chart_lines.h"

#include "app/utils/tools_clock.h"

#include <QDateTime>
#include <QPainter>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

QString CountChartLines::unitWord(int mode)
{
    switch (mode) {
    case byMonth:
        return u"月"_s;
    case byYear:
        return u"年"_s;
    default:
        return u"日"_s;
    }
}

qint64 CountChartLines::wholeMinutes(qint64 millis)
{
    // 90 000 ms is 1.5 minutes and gives 2, while 29 999 ms gives 0.
    return qint64(std::llround(double(millis) / 1000.0 / 60.0));
}

qint64 CountChartLines::speedOf(const WriteDayRecordBox& record, qint64 showType)
{
    const qint64 minutes = wholeMinutes(record.realWriteDuration);
    // Under half a minute of activity rounds to 0, and dividing by it must be avoided. Otherwise
    // the division is between integers: 1000 characters in 7 minutes give 142.
    if (minutes == 0)
        return 0;
    const qint64 count = showType == 1 ? record.writeCharCount : record.writeTextCount;
    return count / minutes;
}

double CountChartLines::yStepFor(double max)
{
    if (max == 0)
        return 20;
    // A maximum of 100 gives 20, then 24, so the axis ends at 120. Anything below 2.5 rounds to 0
    // and takes the fallback of 20.
    double step = std::round(std::round(max / 5) * 6 / 5);
    if (step == 0)
        return 20;
    // The axis has six labels, 0 to 5 × step. Rounding twice can leave its top below the largest
    // value (6 gives a step of 1), and the curve would leave the plot: the step then grows to the
    // smallest whole number that keeps the top a fifth above the maximum.
    if (5 * step < max)
        step = std::ceil(max * 6 / 25);
    return step;
}

QString CountChartLines::xLabelOf(qint64 createTime, int mode)
{
    // The day is taken in the app's clock zone, since a moment near midnight can belong to another
    // date elsewhere.
    const QDate date = QDateTime::fromMSecsSinceEpoch(createTime, ToolsClock::timeZone()).date();
    switch (mode) {
    case byMonth:
        return date.toString(u"yy/MM"_s);
    case byYear:
        return date.toString(u"yyyy"_s);
    default:
        return date.toString(u"MM/dd"_s);
    }
}

std::unique_ptr<RvLineChartDelegate> CountChartLines::buildLineChartCharCommon(const QList<WriteDayRecordBox>& records,
                                                                               const ValueOf& value,
                                                                               const ChartLook& look)
{
    // The x axis gets at least one slot. With no records n is 1, the size test below fails, and
    // the line stays without points.
    const int n = std::max<int>(int(records.size()), 1);
    const QColor color = look.dark ? QColor(Qt::white) : look.color;
    QList<LineEntity> entities;
    double max = 0;
    if (records.size() >= n) {
        for (int i = 0; i < n; ++i) {
            const double v = value(records.at(i));
            max = std::max(max, v);
            LineEntity entity;
            entity.value = v;
            entity.xIndex = i;
            entity.valueText = QString::number(std::round(v), 'f', 0);
            // The painter runs after this function has returned, so it holds its own copy of the
            // colour. The white disc over the larger coloured one leaves a ring.
            entity.indicatorPainter = [color](QPainter& painter, QPointF centre, qreal radius) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(color);
                painter.drawEllipse(centre, radius, radius);
                painter.setBrush(Qt::white);
                painter.drawEllipse(centre, radius * 0.6, radius * 0.6);
            };
            entities.append(entity);
        }
    }
    LineData line;
    line.entities = entities;
    line.lineType = LineType::horizontalBezier;
    line.lineWidth = 2;
    line.lineColors = {color};
    QColor top = color, bottom = color;
    // The fill fades downwards; both factors scale the colour's own alpha, so a translucent theme
    // colour stays translucent.
    top.setAlphaF(float(color.alphaF() * (look.dark ? 0.4 : 0.6)));
    bottom.setAlphaF(float(color.alphaF() * 0.05));
    line.fillColors = {top, bottom};

    QStringList labels;
    for (const WriteDayRecordBox& record : records)
        labels << xLabelOf(record.createTime, look.mode);
    // value(i) gives an empty text for an index past the end, which the single slot of an empty
    // chart relies on. Up to 7 points get angle 0, from 8 on π/4.
    XAxis xAxis([labels](int i) { return Label{labels.value(i), 3}; }, n, n < 8 ? 0 : std::numbers::pi / 4);
    return std::make_unique<RvLineChartDelegate>(QList<LineData>{line}, LineChartDataRender{}, LineCharGestureHandler{},
                                                 std::move(xAxis), YAxis(yStepFor(max)));
}

QList<CountChartLines::ChartKind> CountChartLines::chartKinds(int mode, qint64 showType)
{
    const QString unit = unitWord(mode);
    // Takes a pointer to the duration field, so one helper serves the three time charts. The field
    // is captured by value because the returned function outlives this call.
    auto minutesOf = [](qint64 WriteDayRecordBox::*field) {
        return [field](const WriteDayRecordBox& r) { return double(wholeMinutes(r.*field)); };
    };
    return {
        {u"写作字数"_s + unit + u"统计（字）"_s,
         [showType](const WriteDayRecordBox& r) { return double(showType == 1 ? r.writeCharCount : r.writeTextCount); }},
        {u"写作停留时长"_s + unit + u"统计（分钟）"_s, minutesOf(&WriteDayRecordBox::writeDuration)},
        {u"写作活跃时长"_s + unit + u"统计（分钟）"_s, minutesOf(&WriteDayRecordBox::realWriteDuration)},
        {u"写作空闲时长"_s + unit + u"统计（分钟）"_s, minutesOf(&WriteDayRecordBox::idleDuration)},
        {u"写作活跃速度"_s + unit + u"统计（字/分钟）"_s,
         [showType](const WriteDayRecordBox& r) { return double(speedOf(r, showType)); }},
    };
}
