/*
 * Draws text with a moving gradient as its pen. A looping animation writes _phase and requests a
 * repaint; paintEvent turns the phase into gradient end points through gradientSpan and draws the
 * lines that elided cuts for the current width.
 */
#include "app/widgets/shimmer_text.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

// At least one line is kept, so a maxLines of 0 or less acts as 1.
ShimmerText::ShimmerText(QString text, QFont font, int maxLines, QWidget* parent)
    : QWidget(parent), _text(std::move(text)), _maxLines(std::max(1, maxLines))
{
    setFont(font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    _animation.setStartValue(0.0);
    _animation.setEndValue(1.0);
    _animation.setDuration(3000);
    _animation.setLoopCount(-1);
    connect(&_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _phase = v.toDouble();
        update();
    });
    _animation.start();
}

// v = 0 gives (-2, 0), 0.5 gives (-1, 1) and 1 gives (0, 2). One loop thus moves the gradient by
// its full length, and as its colours are symmetric the restart shows no jump.
std::pair<double, double> ShimmerText::gradientSpan(double v)
{
    const double s = 2 * v - 1;
    return {s - 1, s + 1};
}

QSize ShimmerText::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return QSize(int(std::ceil(metrics.horizontalAdvance(_text))), int(std::ceil(metrics.height())));
}

int ShimmerText::heightForWidth(int width) const
{
    const QFontMetricsF metrics(font());
    // Estimated from the one-line width: 250 px of text in a width of 100 needs 2.5, so 3 lines,
    // cut to the maximum. Empty text still gets one line below.
    const int lines = std::min(_maxLines, int(std::ceil(metrics.horizontalAdvance(_text) / std::max(1, width))));
    return int(std::ceil(metrics.lineSpacing() * std::max(1, lines)));
}

QString ShimmerText::elided(int width) const
{
    // Whole lines up to the maximum; the last one cut with an ellipsis.
    QTextLayout layout(_text, font());
    layout.beginLayout();
    QStringList lines;
    for (int i = 0; i < _maxLines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width decides how much text the line holds, so it is set before textLength is read.
        line.setLineWidth(width);
        // Passes on all the remaining text, not just this line's share, so that elidedText sees
        // the overflow and adds the ellipsis.
        if (i == _maxLines - 1)
            lines << QFontMetrics(font()).elidedText(_text.mid(line.textStart()), Qt::ElideRight, width);
        else
            lines << _text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines.join(QLatin1Char('\n'));
}

void ShimmerText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const auto [from, to] = gradientSpan(_phase);
    const double half = width() / 2.0;
    // Maps the span to pixels: at width 200, phase 0 runs from -100 to 100 and phase 0.5 from 0 to
    // 200. The reflected spread colours what lies outside.
    QLinearGradient gradient(QPointF(half + from * half, height() / 2.0), QPointF(half + to * half, height() / 2.0));
    const QColor blue = QColor::fromRgba(0xFF2196F3);
    const QColor purple = QColor::fromRgba(0xFF9C27B0);
    gradient.setColorAt(0, blue);
    gradient.setColorAt(0.25, purple);
    gradient.setColorAt(0.5, QColor::fromRgba(0xFFF44336));
    gradient.setColorAt(0.75, purple);
    gradient.setColorAt(1, blue);
    gradient.setSpread(QGradient::ReflectSpread);
    p.setPen(QPen(QBrush(gradient), 1));
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, elided(width()));
}
