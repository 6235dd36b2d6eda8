/*
 * Lets the user choose a colour with its opacity by pointer, arrow keys or hex code, in a modal
 * panel. The area edits hue, saturation, value and alpha, and converts to a packed colour for
 * signals and comparisons. The panel keeps the latest colour from either the area or the code
 * field and hands it over on confirmation. pickColor builds the panel, puts it on the global
 * overlay and closes it again.
 */
#include "app/widgets/color_picker.h"

#include "app/utils/theme_utils.h"
#include "app/widgets/color_input.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/button/rv_outline_button.h"
#include "lumenkit/widgets/overlay/rv_overlay_host.h"
#include "lumenkit/widgets/view/rv_divider.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

double clamp01(double x)
{
    return std::clamp(x, 0.0, 1.0);
}

// Stripes of light and dark squares behind what can be transparent.
void paintChecker(QPainter& p, const QPainterPath& shape)
{
    // The clip set here would limit later painting, hence the save and restore. Squares that stick
    // out past the shape are cut off by it.
    p.save();
    p.setClipPath(shape, Qt::IntersectClip);
    const QRectF box = shape.boundingRect();
    p.fillRect(box, QColor(0xFFFFFFFF));
    const int cell = 4;
    for (int y = 0; y * cell < box.height(); ++y)
        for (int x = 0; x * cell < box.width(); ++x)
            if ((x + y) % 2 == 0)
                p.fillRect(QRectF(box.left() + x * cell, box.top() + y * cell, cell, cell), QColor(0xFFCCCCCC));
    p.restore();
}

void paintThumb(QPainter& p, QPointF centre, double radius, QRgb fill)
{
    p.setPen(QPen(Qt::white, 2));
    // The fill is made opaque, so a thumb still shows its colour at alpha 0: 0x00FF0000 is painted
    // as 0xFFFF0000. The white ring and the faint dark one around it stand out on dark and light
    // grounds.
    p.setBrush(QColor::fromRgba(fill | 0xFF000000));
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(QColor(0, 0, 0, 60), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius + 1.5, radius + 1.5);
}

} // namespace

HsvaColor HsvaColor::fromRgba(QRgb color, double keepHue)
{
    const QColor c = QColor::fromRgba(color);
    HsvaColor hsva;
    const double hue = c.hsvHueF();
    // Qt gives a negative hue for greys, which have none. The caller's hue is kept instead:
    // 0xFF808080 with keepHue 200 stays at 200, so the hue thumb does not jump.
    hsva.hue = hue < 0 ? keepHue : hue * 360;
    hsva.saturation = c.hsvSaturationF();
    hsva.value = c.valueF();
    hsva.alpha = c.alphaF();
    return hsva;
}

QRgb HsvaColor::toRgba() const
{
    // 360 folds to 0, the same red. Only the result is folded; the stored hue stays 360, which
    // leaves the thumb at the right end of its strip.
    const double h = std::fmod(std::clamp(hue, 0.0, 360.0), 360.0) / 360.0;
    return QColor::fromHsvF(float(h), float(clamp01(saturation)), float(clamp01(value)), float(clamp01(alpha))).rgba();
}

HsvaColor HsvaColor::withSaturationValueAt(QPointF point, QSizeF square) const
{
    HsvaColor c = *this;
    // In a square of 200 the point (50, 150) gives saturation 0.25 and value 0.25, as value grows
    // upwards. Points outside are held to the nearest edge, so a drag may leave the square. The
    // square must not be empty, since its sides are divisors.
    c.saturation = clamp01(point.x() / square.width());
    c.value = 1 - clamp01(point.y() / square.height());
    return c;
}

HsvaColor HsvaColor::withHueAt(double x, double width) const
{
    HsvaColor c = *this;
    c.hue = clamp01(x / width) * 360;
    return c;
}

HsvaColor HsvaColor::withAlphaAt(double x, double width) const
{
    HsvaColor c = *this;
    c.alpha = clamp01(x / width);
    return c;
}

QPointF HsvaColor::saturationValuePoint(QSizeF square) const
{
    // The inverse of withSaturationValueAt: 0.25 and 0.25 in a square of 200 lead back to (50,
    // 150).
    return QPointF(saturation * square.width(), (1 - value) * square.height());
}

double HsvaColor::huePosition(double width) const
{
    // Hue 120 on a strip 150 wide lies at 50.
    return hue / 360 * width;
}

double HsvaColor::alphaPosition(double width) const
{
    return alpha * width;
}

ColorPickerArea::ColorPickerArea(QRgb color, QWidget* parent) : QWidget(parent), _color(HsvaColor::fromRgba(color))
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("取色"));
    // The parts sit at constant positions and do not follow a resize, so the size is fixed.
    setFixedSize(sizeHint());
}

QSize ColorPickerArea::sizeHint() const
{
    return QSize(kAreaWidth, 280);
}

QRect ColorPickerArea::squareRect() const
{
    return QRect(0, 0, kAreaWidth, kAreaWidth);
}

QRect ColorPickerArea::hueRect() const
{
    // The 56 on the left leaves room for the round indicator, which reaches x = 38. The other 10
    // of the 66 are on the right, just enough for a thumb at the end: radius 8, plus 1.5 and half
    // a pen for its outer ring.
    return QRect(56, 218, kAreaWidth - 66, 12);
}

QRect ColorPickerArea::alphaRect() const
{
    return QRect(56, 242, kAreaWidth - 66, 12);
}

QString ColorPickerArea::rgbLabel() const
{
    const QColor c = QColor::fromRgba(color());
    return QStringLiteral("R %1   G %2   B %3").arg(c.red()).arg(c.green()).arg(c.blue());
}

void ColorPickerArea::setColor(QRgb color)
{
    // An equal packed colour leaves the finer stored components alone. Black, for instance, says
    // nothing of the hue and saturation that the thumbs still show.
    if (color == this->color())
        return;
    // No signal is sent from here, so a handler of colorChanged can set colours back without
    // starting a loop.
    _color = HsvaColor::fromRgba(color, _color.hue);
    update();
}

void ColorPickerArea::change(const HsvaColor& color)
{
    const QRgb before = this->color();
    // The components are stored even when the packed colour stays the same. Moving the hue of
    // black moves its thumb and repaints, but the colour is still black and no signal goes out.
    _color = color;
    update();
    if (this->color() != before)
        Q_EMIT colorChanged(this->color());
}

void ColorPickerArea::dragTo(QPointF point)
{
    // The part was fixed at the press, so the drag keeps acting on it wherever the pointer goes.
    // Each point is first made relative to that part's own origin.
    switch (_dragging) {
    case Part::square:
        change(_color.withSaturationValueAt(point - squareRect().topLeft(), squareRect().size()));
        break;
    case Part::hue:
        change(_color.withHueAt(point.x() - hueRect().left(), hueRect().width()));
        break;
    case Part::alpha:
        change(_color.withAlphaAt(point.x() - alphaRect().left(), alphaRect().width()));
        break;
    case Part::none:
        break;
    }
}

void ColorPickerArea::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    // The strips are thin: their thumbs' height counts as part of them.
    if (squareRect().contains(at.toPoint()))
        _dragging = Part::square;
    else if (hueRect().adjusted(-8, -8, 8, 4).contains(at.toPoint()))
        _dragging = Part::hue;
    else if (alphaRect().adjusted(-8, -4, 8, 8).contains(at.toPoint()))
        _dragging = Part::alpha;
    else
        _dragging = Part::none;
    // Applied at once, so that a plain click picks a colour without any move. The two strips'
    // enlarged areas do not overlap: the upper one ends at 233 and the lower begins at 238.
    dragTo(at);
    event->accept();
}

void ColorPickerArea::mouseMoveEvent(QMouseEvent* event)
{
    dragTo(event->position());
}

void ColorPickerArea::mouseReleaseEvent(QMouseEvent* event)
{
    // The last position has to be applied before the part is cleared, as dragTo does nothing
    // without one.
    dragTo(event->position());
    _dragging = Part::none;
}

void ColorPickerArea::keyPressEvent(QKeyEvent* event)
{
    HsvaColor c = _color;
    // A step may be too small to alter the packed colour: at value 0.1, one step of saturation
    // moves a channel by about a quarter. It still adds up in the stored components, and the
    // signal follows once a channel changes.
    const double step = 0.01;
    switch (event->key()) {
    case Qt::Key_Left:
        c.saturation = clamp01(c.saturation - step);
        break;
    case Qt::Key_Right:
        c.saturation = clamp01(c.saturation + step);
        break;
    case Qt::Key_Up:
        c.value = clamp01(c.value + step);
        break;
    case Qt::Key_Down:
        c.value = clamp01(c.value - step);
        break;
    default:
        // Keys not used here go on to the parents, which is how Return and Escape reach the panel.
        QWidget::keyPressEvent(event);
        return;
    }
    change(c);
}

void ColorPickerArea::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF square = squareRect();
    HsvaColor pure{_color.hue, 1, 1, 1};
    // The square is built from three layers: the pure hue, white fading out to the right, black
    // growing downwards. Black must come last, or the lower left corner would be white where the
    // value is 0.
    p.fillRect(square, QColor::fromRgba(pure.toRgba()));
    QLinearGradient towardsWhite(square.topLeft(), square.topRight());
    towardsWhite.setColorAt(0, Qt::white);
    towardsWhite.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(square, towardsWhite);
    QLinearGradient towardsBlack(square.topLeft(), square.bottomLeft());
    towardsBlack.setColorAt(0, QColor(0, 0, 0, 0));
    towardsBlack.setColorAt(1, Qt::black);
    p.fillRect(square, towardsBlack);

    const QRectF hue = hueRect();
    QLinearGradient hues(hue.topLeft(), hue.topRight());
    // Seven stops, 60 degrees apart, are enough, because between neighbours only one channel
    // changes and it does so evenly. The last stop is held just below 1 and is red again.
    for (int i = 0; i <= 6; ++i)
        hues.setColorAt(i / 6.0, QColor::fromHsvF(float(std::min(i / 6.0, 0.9999)), 1, 1));
    QPainterPath hueShape;
    hueShape.addRoundedRect(hue, hue.height() / 2, hue.height() / 2);
    p.fillPath(hueShape, hues);

    const QRectF alpha = alphaRect();
    QPainterPath alphaShape;
    alphaShape.addRoundedRect(alpha, alpha.height() / 2, alpha.height() / 2);
    paintChecker(p, alphaShape);
    QLinearGradient alphas(alpha.topLeft(), alpha.topRight());
    const QColor opaque = QColor::fromRgba(color() | 0xFF000000);
    // Both ends share the same red, green and blue, so only the opacity varies along the strip and
    // the checker shows through on the left.
    QColor clear = opaque;
    clear.setAlpha(0);
    alphas.setColorAt(0, clear);
    alphas.setColorAt(1, opaque);
    p.fillPath(alphaShape, alphas);

    // The current colour, over the checker so that its transparency shows.
    QPainterPath indicator;
    // The centre comes to (218 + 254) / 2 = 236, so with radius 18 the circle spans exactly from
    // the top of the hue strip to the bottom of the alpha strip.
    indicator.addEllipse(QPointF(20, (hue.top() + alpha.bottom()) / 2), 18, 18);
    paintChecker(p, indicator);
    p.fillPath(indicator, QColor::fromRgba(color()));

    // The thumbs are placed from the stored components, not from the packed colour, so they hold
    // their places on greys and black. They come after the grounds they lie on.
    paintThumb(p, square.topLeft() + _color.saturationValuePoint(square.size()), 8, color());
    paintThumb(p, QPointF(hue.left() + _color.huePosition(hue.width()), hue.center().y()), 8, color());
    paintThumb(p, QPointF(alpha.left() + _color.alphaPosition(alpha.width()), alpha.center().y()), 8, color());

    QFont font = p.font();
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRectF(0, 262, width(), 18), Qt::AlignCenter, rgbLabel());

    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // The inset of half a pixel keeps the one-pixel line wholly inside the square.
        p.drawRect(square.adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

ColorPickerPanel::ColorPickerPanel(QRgb start, std::function<void(QRgb)> onConfirm, std::function<void()> onClose,
                                   QWidget* parent)
    : QWidget(parent), _onConfirm(std::move(onConfirm)), _onClose(std::move(onClose)), _working(start)
{
    auto* body = new QWidget;
    _body = body;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _picker = new ColorPickerArea(start);
    auto* pickerBox = new QWidget;
    auto* pickerMargin = new QVBoxLayout(pickerBox);
    pickerMargin->setContentsMargins(12, 12, 12, 12);
    pickerMargin->addWidget(_picker, 0, Qt::AlignHCenter);
    column->addWidget(pickerBox);

    // The picker and the code field follow each other without echoing back.
    _code = new VnColorPickerInput(start, [this](QRgb color) {
        _working = color;
        _picker->setColor(color);
    });
    connect(_picker, &ColorPickerArea::colorChanged, this, [this](QRgb color) {
        _working = color;
        _code->setColor(color);
    });
    column->addWidget(_code);
    column->addSpacing(12);
    column->addWidget(new RvDivider);

    RvOutlineButtonStyle style;
    style.textColor = QColor::fromRgba(ThemeUtils::getLightColor());
    style.borderColor = Qt::transparent;
    style.radius = 0;
    _confirm = new RvOutlineButton(QStringLiteral("确定"), [this] {
        if (_onConfirm)
            _onConfirm(_working);
    }, style);
    column->addWidget(_confirm);

    auto* scroll = new QScrollArea;
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area and its content must be clear, or they would cover the rounded ground that
    // paintEvent draws.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    // There is no horizontal scroll bar, so the width has to hold all the content: the wider of
    // the body and the picker with its margins of 12 on each side, and 24 more.
    setMinimumWidth(std::max(body->sizeHint().width(), ColorPickerArea::kAreaWidth + 24) + 24);
}

QSize ColorPickerPanel::sizeHint() const
{
    // The height is asked of the body, since a scroll area limits its own hint. Given that height
    // the panel shows everything; scrolling starts only when it gets less.
    return QSize(minimumWidth(), _body->sizeHint().height());
}

void ColorPickerPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(RvThemeManager::getDialogConfig().backgroundColor.value_or(0xFFFFFFFF)));
    p.drawRoundedRect(QRectF(rect()), 8, 8);
}

void ColorPickerPanel::keyPressEvent(QKeyEvent* event)
{
    // Without a close callback Escape is left to the base class, and the same goes for Return and
    // Enter without a confirm callback.
    if (event->key() == Qt::Key_Escape && _onClose) {
        _onClose();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && _onConfirm) {
        _onConfirm(_working);
        return;
    }
    QWidget::keyPressEvent(event);
}

void pickColor(QRgb start, std::function<void(QRgb)> onPicked)
{
    // With no global overlay nothing opens and onPicked is not called. Otherwise the panel may be
    // as high as the window less 48, but not under 120: a window of 600 allows 552, one of 150
    // still 120.
    RvOverlayHost* overlay = RvOverlayHost::global();
    if (!overlay)
        return;
    auto* route = new RvModalRoute(nullptr);
    // The panel's callbacks hold this guarded pointer and not the route itself; it turns null when
    // the route is destroyed, and closing is then skipped.
    QPointer<RvModalRoute> guard(route);
    auto* panel = new ColorPickerPanel(start, [guard, onPicked = std::move(onPicked)](QRgb color) {
        // Closed first, then the caller hears of the colour.
        if (guard)
            guard->close();
        if (onPicked)
            onPicked(color);
    }, [guard] {
        if (guard)
            guard->close();
    });
    // No higher than the window: the panel scrolls instead.
    panel->setMaximumHeight(std::max(120, overlay->host()->height() - 48));
    route->setContent(panel);
    route->setBarrierDismissible(true);
    overlay->push(route);
}
