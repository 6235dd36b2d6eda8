/*
 * Fills in the axis defaults and builds the label lists, from a builder or, for a y axis without
 * one, from its numeric scale. Labels must be built before range() is asked, because an empty list
 * reads as no range.
 */
#include "lumenkit/widgets/chart/line_chart_data.h"

#include "lumenkit/utils/ex/num_ex.h"

QString toString(LineType) { return QStringLiteral("LineType.horizontalBezier"); }
QString toString(LineStyle) { return QStringLiteral("LineStyle.solidLine"); }
QString toString(LabelGravity) { return QStringLiteral("LabelGravity.center"); }

void Axis::initLabels()
{
    labels.clear();
    for (int i = 0; i < labelCount; ++i)
        labels.append(labelBuilder ? labelBuilder(i) : Label{});
}

XAxis::XAxis(std::function<Label(int)> builder, int count, qreal angle) : labelAngle(angle)
{
    startPadding = 10;
    endPadding = 10;
    labelCount = count;
    labelBuilder = std::move(builder);
    labelAlign = Qt::AlignHCenter;
}

YAxis::YAxis(double stepValue) : step(stepValue)
{
    startPadding = 0;
    endPadding = 11;
    labelCount = 6;
    labelAlign = Qt::AlignRight;
}

// Hides Axis::initLabels() rather than overriding it: called through an Axis reference, an axis
// without a builder would get empty labels instead of numbers.
void YAxis::initLabels()
{
    if (labelBuilder) {
        Axis::initLabels();
        return;
    }
    labels.clear();
    for (int i = 0; i < labelCount; ++i)
        labels.append(Label{NumEx::format(minValue + i * step), 1});
}

// Six labels with step 20 span five intervals, so the range is 100.
double YAxis::range() const { return labels.isEmpty() ? 0 : (labelCount - 1) * step; }
