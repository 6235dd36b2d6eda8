/*
 * Breaks text into lines with QTextLayout and takes both the measured box and the painting from
 * that one routine. A label is therefore painted with the breaks and heights it was measured with,
 * as long as both calls get the same width and line cap.
 */
#include "lumenkit/widgets/chart/chart_text_measurer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace {

struct WrappedLine {
    QString text;
    qreal height = 0;
};

// The lines of the text wrapped at maxWidth, at most maxLines, the last one elided when text is left.
QList<WrappedLine> wrap(const QFont& font, const QString& text, qreal maxWidth, int maxLines)
{
    QList<WrappedLine> lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    const qreal width = std::max<qreal>(maxWidth, 1);
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // A cap below 1 counts as 1. On the last permitted line the whole rest of the text is
        // elided, not just the part that fitted, so the ellipsis shows that more follows.
        if (int(lines.size()) + 1 == std::max(maxLines, 1) && line.textStart() + line.textLength() < text.size()) {
            const QFontMetricsF metrics(font);
            lines.append({metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, width), line.height()});
            break;
        }
        lines.append({text.mid(line.textStart(), line.textLength()), line.height()});
        if (int(lines.size()) >= std::max(maxLines, 1))
            break;
    }
    layout.endLayout();
    return lines;
}

} // namespace

QtChartTextMeasurer::QtChartTextMeasurer(qreal pixelSize)
{
    // QFont takes whole pixel sizes above 0, so 11.5 becomes 12 and 0.3 is raised to 1.
    _font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
}

qreal QtChartTextMeasurer::singleLineWidth(const QString& text) const
{
    return QFontMetricsF(_font).horizontalAdvance(text);
}

ChartTextBox QtChartTextMeasurer::layout(const QString& text, qreal maxWidth, int maxLines) const
{
    ChartTextBox box;
    const QList<WrappedLine> lines = wrap(_font, text, maxWidth, maxLines);
    for (const WrappedLine& line : lines)
        box.height += line.height;
    box.lines = int(lines.size());
    box.width = std::min(singleLineWidth(text), maxWidth);
    return box;
}

void QtChartTextMeasurer::paint(QPainter& painter, const QString& text, QPointF topLeft, qreal width, int maxLines,
                                Qt::Alignment align, const QColor& color) const
{
    painter.save();
    painter.setFont(_font);
    painter.setPen(color);
    qreal y = topLeft.y();
    for (const WrappedLine& line : wrap(_font, text, width, maxLines)) {
        // TextSingleLine turns newline characters into spaces, so each entry keeps to the one line
        // height that y advances by.
        painter.drawText(QRectF(topLeft.x(), y, width, line.height), int(align | Qt::AlignTop) | Qt::TextSingleLine,
                         line.text);
        y += line.height;
    }
    painter.restore();
}
