#pragma once
// The records of the line-chart kit: the points of a line (LineEntity), one line (LineData), an axis
// label (Label) and the two axes with their defaults. The drawing reads them and writes back only
// each point's canvas position; nothing here knows a widget.
#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>

class QPainter;

enum class LineType { horizontalBezier };
enum class LineStyle { solidLine };
enum class LabelGravity { center };

QString toString(LineType type);
QString toString(LineStyle style);
QString toString(LabelGravity gravity);

// Draws a point's marker: (painter, centre, radius).
using IndicatorPainter = std::function<void(QPainter&, QPointF, qreal)>;

struct LineEntity {
    double value = 0;
    int xIndex = 0;
    // Set by the drawing to a zero-size rectangle at the point's canvas position.
    QRectF position;
    // Shown over the point; empty shows nothing.
    QString valueText;
    qreal valueTextSize = 11.5;
    QColor valueTextColor = QColor::fromRgba(0xFF999999);
    LabelGravity valueGravity = LabelGravity::center;
    IndicatorPainter indicatorPainter;
    // Above 0 the point gets a marker (painted with radius 4) and its value text keeps a gap of 8;
    // 0 or less, no marker and a gap of 4.
    qreal indicatorSize = 8;
    LineStyle lineStyle = LineStyle::solidLine;
};

struct LineData {
    QList<LineEntity> entities; // in x order
    LineType lineType = LineType::horizontalBezier;
    qreal lineWidth = 2;
    // One colour strokes plain, two or more make a left-to-right gradient.
    QList<QColor> lineColors;
    // None: no fill; one: a flat fill; two or more: a top-to-bottom gradient.
    QList<QColor> fillColors;
};

// An axis label: its text and its size in grid steps (an x label may take span × x step of width,
// a y label span × y step of height). A span ≤ 0 or an empty text is not drawn.
struct Label {
    QString text;
    qreal span = 1;
};

struct Axis {
    QColor lineColor = QColor::fromRgba(0xFFCCCCCC);
    qreal lineWidth = 1;
    qreal startPadding = 0;
    qreal endPadding = 0;
    int labelCount = 0;
    qreal labelTextSize = 11.5;
    QColor labelColor = QColor::fromRgba(0xFF999999);
    qreal labelMargin = 4;
    std::function<Label(int)> labelBuilder;
    Qt::Alignment labelAlign = Qt::AlignHCenter;
    // The alignment a label switches to when it wraps.
    Qt::Alignment wrapAlign = Qt::AlignLeft;
    int labelMaxLines = 2;
    QColor gridColor = Qt::transparent;
    qreal gridWidth = 0.5;
    // Built from labelBuilder at each draw.
    QList<Label> labels;

    // labels = labelBuilder(0 … labelCount − 1).
    void initLabels();
};

struct XAxis : Axis {
    // Radians; 0 keeps labels upright, a positive angle turns them clockwise.
    qreal labelAngle = 0;

    XAxis(std::function<Label(int)> builder, int count, qreal angle = 0);
};

struct YAxis : Axis {
    qreal minLabelWidth = 20;
    qreal maxLabelWidth = 50;
    double minValue = 0;
    double step = 0;

    // Six labels; without a builder of its own, label i is minValue + i × step written as
    // "#0.##", span 1.
    explicit YAxis(double step);
    void initLabels();
    // The value range the axis covers above minValue: (labelCount − 1) × step, 0 without labels.
    double range() const;
};
