#include "lumenkit/widgets/button/rv_switch_button.h"

#include "lumenkit/theme/rv_theme_manager.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace rv_switch_button_detail {

constexpr double kTrackWidth = 37;
constexpr double kTrackHeight = 18;
constexpr double kTrackRadius = 9;
constexpr double kInnerStart = 9;
constexpr double kInnerEnd = 28;
constexpr double kThumbRadius = 7.5;

QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

} // namespace rv_switch_button_detail

RvSwitchButton::RvSwitchButton(bool value, std::function<void(bool)> onChanged, bool disabled,
                               std::optional<QColor> activeColor, QWidget* parent)
    : QWidget(parent), _value(value), _onChanged(std::move(onChanged)), _disabled(disabled),
      _activeColor(activeColor), _position(value ? 1.0 : 0.0), _animation(new QVariantAnimation(this))
{
    setFixedSize(kWidth, kHeight);
    _animation->setDuration(200);
    _animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _position = v.toDouble();
        update();
    });
    if (isInteractive())
        setCursor(Qt::PointingHandCursor);
}

QColor RvSwitchButton::activeColor() const
{
    return _activeColor.value_or(QColor::fromRgba(RvThemeManager::getCommonConfig().accentColor.value_or(0xFF40A9FF)));
}

void RvSwitchButton::setValue(bool value)
{
    if (value == _value)
        return;
    _value = value;
    _animation->stop();
    _animation->setStartValue(_position);
    _animation->setEndValue(value ? 1.0 : 0.0);
    _animation->start();
}

void RvSwitchButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && isInteractive())
        _onChanged(!_value);
}

void RvSwitchButton::paintEvent(QPaintEvent*)
{
    using namespace rv_switch_button_detail;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double v = _position;
    const QColor active = activeColor();
    const QRectF track((width() - kTrackWidth) / 2, (height() - kTrackHeight) / 2, kTrackWidth, kTrackHeight);
    p.setPen(QPen(mix(QColor(0xFFD8D8D8), active, v), 1.5));
    p.setBrush(mix(QColor(Qt::transparent), active, v));
    p.drawRoundedRect(track, kTrackRadius, kTrackRadius);

    const double cx = track.left() + kInnerStart + (kInnerEnd - kInnerStart) * v;
    const QPointF centre(cx, height() / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 0x26));
    p.drawEllipse(centre + QPointF(0, 1), kThumbRadius, kThumbRadius);
    p.setBrush(Qt::white);
    p.drawEllipse(centre, kThumbRadius, kThumbRadius);
}
