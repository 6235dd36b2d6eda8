#include "lumenkit/widgets/button/rv_switch_button.h"

#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/utils/rv_blur.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <cmath>

namespace rv_switch_button_detail {

constexpr int kPositionMs = 200;
constexpr int kReactionMs = 300;
// A horizontal move of more than this starts a drag instead of a click.
constexpr double kDragSlop = 1;

QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// The common "ease" curve (0.25, 0.1, 0.25, 1).
QEasingCurve ease()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1, 1));
    return curve;
}

double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

} // namespace rv_switch_button_detail

QRectF rv_switch_geometry::trackRect(QSizeF control)
{
    return {(control.width() - kTrackWidth) / 2, (control.height() - kTrackHeight) / 2, kTrackWidth, kTrackHeight};
}

QRectF rv_switch_geometry::thumbRect(QSizeF control, double v, double r, bool rightToLeft)
{
    using rv_switch_button_detail::lerp;
    const double p = rightToLeft ? 1 - v : v;
    const double left = trackRect(control).left();
    const double cy = control.height() / 2;
    const double x0 = lerp(left + kTrackInnerStart - kThumbRadius, left + kTrackInnerEnd - kThumbRadius - kMaxStretch * r, p);
    const double x1 = lerp(left + kTrackInnerStart + kThumbRadius + kMaxStretch * r, left + kTrackInnerEnd + kThumbRadius, p);
    return QRectF(QPointF(x0, cy - kThumbRadius), QPointF(x1, cy + kThumbRadius));
}

RvSwitchButton::RvSwitchButton(bool value, std::function<void(bool)> onChanged, bool disabled,
                               std::optional<QColor> activeColor, QWidget* parent)
    : QAbstractButton(parent), _onChanged(std::move(onChanged)), _disabled(disabled), _activeColor(activeColor),
      _position(value ? 1.0 : 0.0), _positionAnimation(new QVariantAnimation(this)),
      _reactionAnimation(new QVariantAnimation(this))
{
    setFixedSize(kWidth, kHeight);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("开关"));
    QAbstractButton::setChecked(value);
    connect(_positionAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _position = v.toDouble();
        update();
    });
    _reactionAnimation->setEasingCurve(rv_switch_button_detail::ease());
    connect(_reactionAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _reaction = v.toDouble();
        update();
    });
    // Mouse presses and Space both stretch the thumb while held.
    connect(this, &QAbstractButton::pressed, this, [this] { runReaction(true); });
    connect(this, &QAbstractButton::released, this, [this] { runReaction(false); });
    // A value set while a click is being handled does not reach checkStateSet: the signal does.
    connect(this, &QAbstractButton::toggled, this, [this] { checkStateSet(); });
    applyInteractivity();
}

QColor RvSwitchButton::activeColor() const
{
    return _activeColor.value_or(QColor::fromRgba(RvThemeManager::getCommonConfig().accentColor.value_or(0xFF40A9FF)));
}

void RvSwitchButton::setActiveColor(std::optional<QColor> color)
{
    if (color == _activeColor)
        return;
    _activeColor = color;
    update();
}

void RvSwitchButton::setOnChanged(std::function<void(bool)> onChanged)
{
    _onChanged = std::move(onChanged);
    applyInteractivity();
}

void RvSwitchButton::setDisplayOnly(bool disabled)
{
    _disabled = disabled;
    applyInteractivity();
}

void RvSwitchButton::applyInteractivity()
{
    // A switch that only shows its value is a disabled widget: no focus, "not enabled" to
    // accessibility, and its mouse events go on to the parent (a form row handles the click).
    setEnabled(isInteractive());
    setCursor(isInteractive() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

bool RvSwitchButton::event(QEvent* event)
{
    // A disabled button swallows the mouse; a switch that only shows its value lets it through to
    // the row it stands in, which handles the click.
    if (!isEnabled()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return QWidget::event(event);
        default:
            break;
        }
    }
    return QAbstractButton::event(event);
}

void RvSwitchButton::nextCheckState()
{
    if (isInteractive())
        _onChanged(!value());
}

void RvSwitchButton::checkStateSet()
{
    // The parent has answered: a changed value moves the thumb (with the ease curve), and the answer
    // to a finished drag settles it linearly from where it was let go.
    const double target = value() ? 1.0 : 0.0;
    const bool moving = _positionAnimation->state() == QAbstractAnimation::Running &&
                        _positionAnimation->endValue().toDouble() == target;
    if (_needsPositionAnimation || (_position != target && !moving && !_dragging))
        resumePositionAnimation(_needsPositionAnimation);
}

void RvSwitchButton::resumePositionAnimation(bool linear)
{
    _needsPositionAnimation = false;
    const double target = value() ? 1.0 : 0.0;
    _positionAnimation->stop();
    if (_position == target) {
        update();
        return;
    }
    _positionAnimation->setEasingCurve(linear ? QEasingCurve(QEasingCurve::Linear) : rv_switch_button_detail::ease());
    _positionAnimation->setStartValue(_position);
    _positionAnimation->setEndValue(target);
    // The full run is 200 ms; a thumb already part of the way covers the rest in its share of it.
    _positionAnimation->setDuration(std::max(1, int(std::lround(std::abs(target - _position) * rv_switch_button_detail::kPositionMs))));
    _positionAnimation->start();
}

void RvSwitchButton::runReaction(bool forward)
{
    const double target = forward ? 1.0 : 0.0;
    _reactionAnimation->stop();
    if (_reaction == target)
        return;
    _reactionAnimation->setStartValue(_reaction);
    _reactionAnimation->setEndValue(target);
    _reactionAnimation->setDuration(std::max(1, int(std::lround(std::abs(target - _reaction) * rv_switch_button_detail::kReactionMs))));
    _reactionAnimation->start();
}

void RvSwitchButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        _dragging = false;
        _pressX = _lastX = event->position().x();
    }
    QAbstractButton::mousePressEvent(event);
}

void RvSwitchButton::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        QAbstractButton::mouseMoveEvent(event);
        return;
    }
    const double x = event->position().x();
    if (!_dragging) {
        if (std::abs(x - _pressX) <= rv_switch_button_detail::kDragSlop) {
            QAbstractButton::mouseMoveEvent(event);
            return;
        }
        // The drag starts where it was recognised; the press no longer counts as a click.
        _dragging = true;
        _needsPositionAnimation = false;
        _positionAnimation->stop();
        setDown(false);
        runReaction(true);
        _lastX = x;
        return;
    }
    const double delta = (x - _lastX) / rv_switch_geometry::kTrackInnerLength;
    _lastX = x;
    _position = std::clamp(_position + (layoutDirection() == Qt::RightToLeft ? -delta : delta), 0.0, 1.0);
    update();
}

void RvSwitchButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!_dragging || event->button() != Qt::LeftButton) {
        QAbstractButton::mouseReleaseEvent(event);
        return;
    }
    _dragging = false;
    _needsPositionAnimation = true;
    if (rv_switch_geometry::dragMeansOn(_position) != value() && isInteractive())
        _onChanged(!value());
    runReaction(false);
    // The parent left the value as it was (or answers later): the thumb goes back linearly.
    if (_needsPositionAnimation)
        resumePositionAnimation(true);
}

void RvSwitchButton::focusInEvent(QFocusEvent* event)
{
    _keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
                     event->reason() == Qt::ShortcutFocusReason;
    QAbstractButton::focusInEvent(event);
}

void RvSwitchButton::focusOutEvent(QFocusEvent* event)
{
    _keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
}

void RvSwitchButton::paintEvent(QPaintEvent*)
{
    using namespace rv_switch_geometry;
    using rv_switch_button_detail::mix;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double v = _position;
    const QColor active = activeColor();
    const QRectF track = trackRect(size());
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, kTrackRadius, kTrackRadius);
    p.fillPath(trackPath, mix(QColor(Qt::transparent), active, v));
    p.strokePath(trackPath, QPen(mix(QColor(0xFFD8D8D8), active, v), 1.5));

    if (_keyboardFocus && hasFocus()) {
        // Where keyboard focus is: a thin ring in the active colour around the track.
        QColor ring = active;
        ring.setAlphaF(0.5f);
        p.setPen(QPen(ring, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(track.adjusted(-2.5, -2.5, 2.5, 2.5), kTrackRadius + 2.5, kTrackRadius + 2.5);
    }

    // The thumb and its two shadows stay inside the track.
    p.setClipPath(trackPath);
    const QRectF thumb = thumbRect(size(), v, _reaction, layoutDirection() == Qt::RightToLeft);
    auto thumbPath = [&](QPointF offset) {
        QPainterPath path;
        path.addRoundedRect(thumb.translated(offset), kThumbRadius, kThumbRadius);
        return path;
    };
    RvBlur::paintBlurredShape(p, thumbPath({0, 3}), QColor::fromRgba(0x26000000), RvBlur::sigmaForRadius(8));
    RvBlur::paintBlurredShape(p, thumbPath({0, 3}), QColor::fromRgba(0x0F000000), RvBlur::sigmaForRadius(1));
    p.fillPath(thumbPath({0, 0}), Qt::white);
}
