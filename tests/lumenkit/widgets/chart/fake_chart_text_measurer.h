#pragma once
// A text measurer of fixed-width characters and fixed-height lines, so chart geometry can be
// checked against numbers worked out by hand. Wrapping breaks anywhere once a line is full.
#include "lumenkit/widgets/chart/chart_text_measurer.h"

#include <cmath>

class FakeChartTextMeasurer : public ChartTextMeasurer {
public:
    explicit FakeChartTextMeasurer(qreal charWidth = 6, qreal lineHeight = 14)
        : _charWidth(charWidth), _lineHeight(lineHeight)
    {
    }
    qreal singleLineWidth(const QString& text) const override { return text.size() * _charWidth; }
    ChartTextBox layout(const QString& text, qreal maxWidth, int maxLines) const override
    {
        const qreal single = singleLineWidth(text);
        const int perLine = std::max(1, int(std::floor(maxWidth / _charWidth)));
        const int lines = std::clamp(int((text.size() + perLine - 1) / perLine), 1, std::max(maxLines, 1));
        return {std::min(single, maxWidth), lines * _lineHeight, lines};
    }
    void paint(QPainter&, const QString&, QPointF, qreal, int, Qt::Alignment, const QColor&) const override {}

private:
    qreal _charWidth;
    qreal _lineHeight;
};
