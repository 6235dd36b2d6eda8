/*
 * Draws small icons as strokes whose points are fractions of a square's side, so that one set of
 * shapes serves every size. The widget only holds a glyph and a colour; its paintEvent hands both
 * to the static paint(), which other painters can call as well.
 */
#include "lumenkit/widgets/view/rv_glyph_icon.h"

#include <QPainter>
#include <QPainterPath>

RvGlyphIcon::RvGlyphIcon(Glyph glyph, int size, const QColor& color, QWidget* parent)
    : QWidget(parent), _glyph(glyph), _color(color)
{
    setFixedSize(size, size);
    // Clicks pass through to the widget underneath, so an icon placed on a button does not swallow
    // them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RvGlyphIcon::setColor(const QColor& color)
{
    _color = color;
    update();
}

void RvGlyphIcon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, _glyph, QRectF(rect()), _color);
}

void RvGlyphIcon::paint(QPainter& p, Glyph glyph, const QRectF& box, const QColor& color)
{
    const double w = std::min(box.width(), box.height());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.center() - QPointF(w / 2, w / 2));
    // The stroke grows with the icon but stays at least 1.5 wide: a side of 22 gives 2, while 11
    // would give 1 and is raised to 1.5.
    p.setPen(QPen(color, std::max(1.5, w / 11), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    switch (glyph) {
    case Glyph::backArrow:
        path.moveTo(w * 0.62, w * 0.16);
        path.lineTo(w * 0.28, w * 0.5);
        path.lineTo(w * 0.62, w * 0.84);
        break;
    case Glyph::chevronLeft:
        path.moveTo(w * 0.6, w * 0.25);
        path.lineTo(w * 0.35, w * 0.5);
        path.lineTo(w * 0.6, w * 0.75);
        break;
    case Glyph::chevronRight:
        path.moveTo(w * 0.4, w * 0.25);
        path.lineTo(w * 0.65, w * 0.5);
        path.lineTo(w * 0.4, w * 0.75);
        break;
    case Glyph::chevronDown:
        path.moveTo(w * 0.25, w * 0.4);
        path.lineTo(w * 0.5, w * 0.65);
        path.lineTo(w * 0.75, w * 0.4);
        break;
    // Filled instead of stroked, so the pen is dropped. The path stays empty and the drawPath
    // below adds nothing.
    case Glyph::more:
        // Three filled dots across the middle.
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        for (double x : {0.2, 0.5, 0.8})
            p.drawEllipse(QPointF(w * x, w * 0.5), w * 0.09, w * 0.09);
        break;
    case Glyph::close:
        path.moveTo(w * 0.22, w * 0.22);
        path.lineTo(w * 0.78, w * 0.78);
        path.moveTo(w * 0.78, w * 0.22);
        path.lineTo(w * 0.22, w * 0.78);
        break;
    }
    p.drawPath(path);
    p.restore();
}
