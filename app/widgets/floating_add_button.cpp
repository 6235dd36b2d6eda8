/*
 * Paints a filled disc in the theme's primary colour and strokes one of three white glyphs on it,
 * placed by offsets from the centre. Click and key handling come from QAbstractButton; the paint
 * code only reads the pressed and focus states.
 */
#include "app/widgets/floating_add_button.h"

#include "lumenkit/theme/rv_theme_manager.h"

#include <QPainter>

namespace {

constexpr int kDiameter = 52;

// Asked at each paint, so a changed theme colour shows with the next repaint.
QColor primary()
{
    return RvThemeManager::primaryColor();
}

} // namespace

FloatingAddButton::FloatingAddButton(const QString& tooltip, Glyph glyph, QWidget* parent)
    : QAbstractButton(parent), _glyph(glyph)
{
    setFixedSize(kDiameter, kDiameter);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(tooltip);
    setAccessibleName(tooltip);
}

QSize FloatingAddButton::sizeHint() const { return {kDiameter, kDiameter}; }

void FloatingAddButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(isDown() ? primary().darker(115) : primary());
    // The inset of 2 leaves a disc 48 across and room for its smooth edge.
    p.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
    p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // The centre is (26, 26), so the plus arms run from 17 to 35.
    const QPointF c = QRectF(rect()).center();
    if (_glyph == Glyph::plus) {
        p.drawLine(c + QPointF(-9, 0), c + QPointF(9, 0));
        p.drawLine(c + QPointF(0, -9), c + QPointF(0, 9));
    } else if (_glyph == Glyph::check) {
        const QPointF mark[] = {c + QPointF(-9, 0.5), c + QPointF(-3, 6.5), c + QPointF(9, -6)};
        p.drawPolyline(mark, 3);
    } else {
        // The calendar has finer parts, hence the thinner pen: a rounded page, a header rule, two
        // rings across the top edge and one filled day.
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawRoundedRect(QRectF(c.x() - 9, c.y() - 7, 18, 16), 2.5, 2.5);
        p.drawLine(c + QPointF(-9, -2), c + QPointF(9, -2));
        p.drawLine(c + QPointF(-4.5, -10), c + QPointF(-4.5, -5));
        p.drawLine(c + QPointF(4.5, -10), c + QPointF(4.5, -5));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(c.x() + 1, c.y() + 1.5, 4.5, 4.5));
        p.setBrush(Qt::NoBrush);
    }
    if (hasFocus()) {
        p.setPen(QPen(Qt::white, 1.5, Qt::DashLine));
        // This ring is 40 across, so it lies on the disc, where white stands out.
        p.drawEllipse(QRectF(rect()).adjusted(6, 6, -6, -6));
    }
}
