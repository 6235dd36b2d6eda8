/*
 * Lays a turned, shadowed band of text over one corner of an area. The geometry picks an origin
 * and an angle, and the painter moves and turns its coordinates by them, then draws the same fixed
 * band whatever the corner. The widget keeps its child in a layout and the ribbon outside it, as
 * an overlay resized by hand to the full widget.
 */
#include "app/widgets/vn_bandage.h"

#include "lumenkit/utils/rv_blur.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

// Start and end swap sides in a right-to-left layout, and the angle changes sign with them.
VnBandageGeometry VnBandageGeometry::of(VnBandageLocation location, QSizeF size, double offset,
                                        Qt::LayoutDirection direction)
{
    const bool ltr = direction == Qt::LeftToRight;
    const double w = size.width();
    const double h = size.height();
    const double k = kCornerInset;
    VnBandageGeometry g;
    switch (location) {
    case VnBandageLocation::topStart:
        g.origin = {ltr ? 0 : w, 0};
        g.angleDegrees = ltr ? -45 : 45;
        break;
    case VnBandageLocation::topEnd:
        g.origin = {ltr ? w : 0, 0};
        g.angleDegrees = ltr ? 45 : -45;
        break;
    case VnBandageLocation::bottomStart:
        // The band lies below the origin in turned coordinates, so at a bottom corner it runs
        // outwards and the origin must start inside. With left-to-right layout and no offset, the
        // band's centre (0, 34) lands about 24.4 from the left and bottom edges.
        g.origin = {ltr ? k : w - k, h - k};
        g.angleDegrees = ltr ? 45 : -45;
        break;
    case VnBandageLocation::bottomEnd:
        g.origin = {ltr ? w - k : k, h - k};
        g.angleDegrees = ltr ? -45 : 45;
        break;
    }
    // Not mirrored: a positive offset moves the origin right and down at every corner.
    g.origin += QPointF(offset, offset);
    return g;
}

void VnBandagePainter::paint(QPainter& p, QSizeF size, Qt::LayoutDirection direction) const
{
    const auto g = VnBandageGeometry::of(location, size, offset, direction);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The move must come before the turn, or the origin itself would be swung round the area's top
    // left.
    p.translate(g.origin);
    p.rotate(g.angleDegrees);
    const QRectF band(-40, 28, 80, 12);
    QPainterPath shape;
    shape.addRect(band);
    // The shadow goes first so that the band and its text lie over it.
    RvBlur::paintBlurredShape(p, shape, QColor(0, 0, 0, 0x7F), RvBlur::sigmaForRadius(6));
    p.fillRect(band, style.color);
    p.setFont(style.font);
    p.setPen(style.textColor);
    p.drawText(band, Qt::AlignCenter | Qt::TextSingleLine, message);
    p.restore();
}

// Painted in front of the child; lets the pointer through to it.
class VnBandage::Ribbon : public QWidget {
public:
    explicit Ribbon(VnBandage* owner) : QWidget(owner), _owner(owner)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const VnBandage& o = *_owner;
        QPainter p(this);
        VnBandagePainter{o._message, o._offset, o._location, o._style}.paint(p, size(), layoutDirection());
    }

private:
    VnBandage* _owner;
};

VnBandage::VnBandage(QWidget* child, QString message, double offset, bool visible, VnBandageLocation location,
                     VnBandageStyle style, QWidget* parent)
    : QWidget(parent), _message(std::move(message)), _offset(offset), _visible(visible), _location(location),
      _style(std::move(style))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    _ribbon = new Ribbon(this);
    _ribbon->setVisible(visible);
    // The widget filters its own events to catch its resizes.
    installEventFilter(this);
}

void VnBandage::setRibbonVisible(bool visible)
{
    _visible = visible;
    _ribbon->setVisible(visible);
    _ribbon->raise();
}

bool VnBandage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::Resize) {
        // A hidden ribbon is resized too, so it already fits when it is shown.
        _ribbon->setGeometry(rect());
        _ribbon->raise();
    }
    return QWidget::eventFilter(watched, event);
}
