/*
 * Places a child widget inside a painted phone body and draws the shadow, body and screen behind
 * it. The constructor and setShape store the same shape values and both end in placeChild, which
 * derives the child's rectangle from screenRect and fixes the widget's size from sizeHint.
 * paintEvent reads those values too, so a new shape needs a repaint as well as a new placement.
 */
#include "app/pages/my_book/book_reader/phone_shell_container.h"

#include "app/utils/theme_utils.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

PhoneShellContainer::PhoneShellContainer(QWidget* child, QSizeF size, QMarginsF bezel, double cornerRadius,
                                         QWidget* parent)
    : QWidget(parent), _child(child), _size(size), _bezel(bezel), _radius(cornerRadius)
{
    _child->setParent(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    placeChild();
}

void PhoneShellContainer::setShape(QSizeF size, QMarginsF bezel, double cornerRadius)
{
    _size = size;
    _bezel = bezel;
    _radius = cornerRadius;
    placeChild();
    updateGeometry();
    update();
}

QRectF PhoneShellContainer::screenRect() const { return QRectF(QPointF(0, 0), _size).marginsRemoved(_bezel); }

double PhoneShellContainer::screenRadius() const
{
    // Takes off the average of the side bezels: a radius of 40 with bezels of 8 gives 32. A bezel
    // thicker than the radius gives square corners, not a negative radius.
    return std::max(0.0, _radius - (_bezel.left() + _bezel.right()) / 2);
}

QSize PhoneShellContainer::sizeHint() const
{
    // The body stands at (0, 0), so the room is added only right and below: a 300 × 626 body asks
    // for 312 × 638.
    const double room = kShadowOffset + kShadowBlur;
    return QSize(int(std::ceil(_size.width() + room)), int(std::ceil(_size.height() + room)));
}

void PhoneShellContainer::placeChild()
{
    const QRectF screen = screenRect();
    _child->setGeometry(QRect(int(std::floor(screen.left())), int(std::floor(screen.top())),
                              std::max(0, int(std::ceil(screen.width()))), std::max(0, int(std::ceil(screen.height())))));
    setFixedSize(sizeHint());
}

void PhoneShellContainer::paintEvent(QPaintEvent*)
{
    const bool dark = ThemeUtils::isDarkMode();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF body(QPointF(0, 0), _size);
    // The shadow: a few widening rounded rings, fainter outwards, offset down and right.
    const QColor shadow = dark ? QColor(255, 255, 255, int(0.24 * 255)) : QColor(0, 0, 0, int(0.26 * 255));
    const int rings = 4;
    for (int i = rings; i >= 1; --i) {
        // The spreads run 4, 3, 2, 1 pixels. Each ring has a quarter of the shadow's alpha, and
        // their overlap builds up the darkness towards the body.
        const double spread = kShadowBlur * i / rings / 2;
        QColor ring = shadow;
        ring.setAlphaF(shadow.alphaF() / rings);
        p.setBrush(ring);
        p.drawRoundedRect(body.translated(kShadowOffset, kShadowOffset).adjusted(-spread, -spread, spread, spread),
                          _radius + spread, _radius + spread);
    }
    p.setBrush(dark ? QColor(Qt::white) : QColor(Qt::black));
    p.drawRoundedRect(body, _radius, _radius);
    p.setBrush(dark ? QColor(Qt::black) : QColor::fromRgba(kScreenDay));
    p.drawRoundedRect(screenRect(), screenRadius(), screenRadius());
}
