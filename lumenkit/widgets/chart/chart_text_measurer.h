#pragma once
// How the chart kit measures and paints its label and value texts. The geometry asks only this
// interface, so tests give it a fixed-width fake and check the numbers; the program uses Qt's
// font metrics (QtChartTextMeasurer).
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>

class QPainter;

struct ChartTextBox {
    // The laid-out width: the single-line width, at most the width the text was given.
    qreal width = 0;
    qreal height = 0;
    // Lines used, at most the line cap.
    int lines = 0;
};

class ChartTextMeasurer {
public:
    virtual ~ChartTextMeasurer() = default;
    // The width of the text on one unbounded line.
    virtual qreal singleLineWidth(const QString& text) const = 0;
    // The text wrapped at maxWidth, at most maxLines lines (the last one cut with "…").
    virtual ChartTextBox layout(const QString& text, qreal maxWidth, int maxLines) const = 0;
    // Paints the text laid out as layout() does, its lines aligned within `width` from topLeft.
    virtual void paint(QPainter& painter, const QString& text, QPointF topLeft, qreal width, int maxLines,
                       Qt::Alignment align, const QColor& color) const = 0;
};

class QtChartTextMeasurer : public ChartTextMeasurer {
public:
    explicit QtChartTextMeasurer(qreal pixelSize);
    qreal singleLineWidth(const QString& text) const override;
    ChartTextBox layout(const QString& text, qreal maxWidth, int maxLines) const override;
    void paint(QPainter& painter, const QString& text, QPointF topLeft, qreal width, int maxLines,
               Qt::Alignment align, const QColor& color) const override;

private:
    QFont _font;
};
