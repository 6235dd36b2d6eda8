/*
 * Draws a slider over real values and pairs it with a label showing the whole number. Pointer and
 * keys lead to Slider::report(), which stores the value and emits valueChanged; VnSeekBar then
 * updates the label and calls the owner. Values set by the program go through setValue(), which
 * emits nothing, so the two directions can't feed each other. A drag lives in _dragPosition from
 * press to endDrag(), and the halo follows drag, hover and focus.
 */
#include "app/widgets/vn_seek_bar.h"

#include "app/utils/theme_utils.h"
#include "lumenkit/theme/rv_theme_manager.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kTrackHeight = 4;
constexpr double kThumbRadius = 6;
// Equal to kTrackInset, so the halo just fits inside the widget with the thumb at either end.
constexpr double kHaloRadius = 10;

// The disabled look over a light surface: on-surface black at 32%, 12% and 38% over white.
const SliderColors kDisabled{QColor::fromRgba(0xFF9E9E9E), QColor::fromRgba(0x52000000), QColor::fromRgba(0x1F000000)};

} // namespace

double SliderRange::valueAt(double position) const
{
    const double p = std::clamp(position, 0.0, 1.0);
    // Returned directly, because min + (max − min) can miss max by a rounding error.
    if (p == 1.0)
        return max;
    return min + p * (max - min);
}

// Doesn't clamp: a value outside the range gives a position outside 0 to 1, which the painting
// clamps. In −10 to 30 the value 0 lies at 0.25.
double SliderRange::positionOf(double value) const
{
    return enabled() ? (value - min) / (max - min) : 0.0;
}

double SliderRange::stepped(double value, int direction) const
{
    // In 0 to 200 a step is 10, so 195 goes up to 200 and not 205. The clamp needs min ≤ max.
    return std::clamp(value + direction * 0.05 * (max - min), min, max);
}

Slider::Slider(SliderRange range, double value, SliderColors colors, QWidget* parent)
    : QWidget(parent), _range(range), _value(value), _colors(std::move(colors)), _halo(new QVariantAnimation(this))
{
    setFocusPolicy(_range.enabled() ? Qt::StrongFocus : Qt::NoFocus);
    setEnabled(_range.enabled());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    _halo->setDuration(100);
    _halo->setEasingCurve(QEasingCurve::OutCubic);
    // The animation only supplies the radius; painting reads it from _haloRadius.
    connect(_halo, &QVariantAnimation::valueChanged, this, [this](const QVariant& r) {
        _haloRadius = r.toDouble();
        update();
    });
}

// For the program's changes: it moves the thumb without a signal.
void Slider::setValue(double value)
{
    if (value == _value)
        return;
    _value = value;
    update();
}

double Slider::trackWidth() const
{
    // At least 1, as callers divide by it and a widget of 20 px or less has no track left.
    return std::max(1.0, width() - 2 * kTrackInset);
}

void Slider::report(double value)
{
    if (value == _value)
        return;
    // Stored before the signal, so a receiver that passes the same value back to setValue() ends
    // there at once.
    _value = value;
    update();
    Q_EMIT valueChanged(value);
}

void Slider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const SliderColors& colors = _range.enabled() ? _colors : kDisabled;
    const double mid = height() / 2.0;
    const double start = kTrackInset;
    const double end = width() - kTrackInset;
    // With a width of 220 and a position of 0.25 the thumb sits at 10 + 0.25 × 200 = 60. The clamp
    // keeps it on the track for values outside the range.
    const double thumbX = start + std::clamp(_range.positionOf(_value), 0.0, 1.0) * (end - start);
    const double r = kTrackHeight / 2;

    p.setPen(Qt::NoPen);
    p.setBrush(colors.inactiveTrack);
    p.drawRoundedRect(QRectF(start, mid - r, end - start, kTrackHeight), r, r);
    p.setBrush(colors.activeTrack);
    p.drawRoundedRect(QRectF(start, mid - r, thumbX - start, kTrackHeight), r, r);

    if (_haloRadius > 0) {
        QColor halo = colors.thumb;
        halo.setAlphaF(0.12);
        p.setBrush(halo);
        p.drawEllipse(QPointF(thumbX, mid), _haloRadius, _haloRadius);
    }
    // A shadow of elevation 1 under the thumb.
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(QPointF(thumbX, mid + 0.75), kThumbRadius + 0.5, kThumbRadius + 0.5);
    p.setBrush(colors.thumb);
    p.drawEllipse(QPointF(thumbX, mid), kThumbRadius, kThumbRadius);
}

void Slider::mousePressEvent(QMouseEvent* event)
{
    if (!_range.enabled() || event->button() != Qt::LeftButton)
        return;
    const double x = event->position().x();
    _lastPointerX = x;
    // A press moves the thumb straight to the pointer: x = 60 on a 220 wide slider gives 50 / 200
    // = 0.25.
    _dragPosition = (x - kTrackInset) / trackWidth();
    updateHalo();
    report(_range.valueAt(*_dragPosition));
}

void Slider::mouseMoveEvent(QMouseEvent* event)
{
    if (!_dragPosition)
        return;
    // Movement is added to the unclamped position, so an overshoot has to be taken back before the
    // thumb moves. On a 200 px track, 20 px past the end is 1.1; 10 px back is 1.05 and still
    // reports max.
    const double x = event->position().x();
    *_dragPosition += (x - _lastPointerX) / trackWidth();
    _lastPointerX = x;
    report(_range.valueAt(*_dragPosition));
}

void Slider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        endDrag();
}

// Reached from release, focus loss and disabling. The first call clears the drag and later ones
// return, so each drag emits changeEnded once. Key steps start no drag and therefore don't emit
// it.
void Slider::endDrag()
{
    if (!_dragPosition)
        return;
    // Cleared before updateHalo(), which counts a drag as a reason to show the halo.
    _dragPosition.reset();
    updateHalo();
    Q_EMIT changeEnded(_value);
}

void Slider::keyPressEvent(QKeyEvent* event)
{
    int direction = 0;
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Up:
        direction = 1;
        break;
    case Qt::Key_Left:
    case Qt::Key_Down:
        direction = -1;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Right-to-left layout swaps left and right only; up still raises the value.
    if (layoutDirection() == Qt::RightToLeft && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right))
        direction = -direction;
    if (_range.enabled())
        report(_range.stepped(_value, direction));
    // Accepted even when the value is already at its limit, so the arrow key doesn't go on to a
    // parent widget.
    event->accept();
}

void Slider::enterEvent(QEnterEvent*)
{
    _hovered = true;
    updateHalo();
}

void Slider::leaveEvent(QEvent*)
{
    _hovered = false;
    updateHalo();
}

void Slider::focusInEvent(QFocusEvent*)
{
    updateHalo();
}

void Slider::focusOutEvent(QFocusEvent*)
{
    endDrag();
    updateHalo();
}

void Slider::changeEvent(QEvent* event)
{
    // A drag cut short (the slider disabled or hidden) still reports its end.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        endDrag();
    QWidget::changeEvent(event);
}

void Slider::updateHalo()
{
    const bool active = _range.enabled() && (_dragPosition || _hovered || hasFocus());
    const double target = active ? kHaloRadius : 0;
    // Already on the way to this target; a restart would begin the easing again.
    if (_halo->endValue().toDouble() == target && _halo->state() == QAbstractAnimation::Running)
        return;
    _halo->stop();
    // Starts from the radius shown now, so a reversal midway doesn't jump: left at 4, the halo
    // shrinks from 4 to 0.
    _halo->setStartValue(_haloRadius);
    _halo->setEndValue(target);
    _halo->start();
    setAccessibleDescription(QStringLiteral("%1%").arg(std::lround(_range.positionOf(_value) * 100)));
}

// The first value comes from config.value; currentValue is only kept, for reconfigure() to compare
// with.
VnSeekBar::VnSeekBar(VnSeekBarConfig config, QWidget* parent)
    : QWidget(parent), _config(std::move(config)), _value(_config.value)
{
    const bool dark = ThemeUtils::isDarkMode();
    const RvCommonThemeConfig theme = RvThemeManager::getCommonConfig();
    const QColor base = _config.color.value_or(
        QColor(dark ? theme.mainTextColor.value_or(0xFFFFFFFF) : theme.primaryColor.value_or(0xFF2196F3)));
    // A given colour is used unchanged for the thumb and both tracks; otherwise the tracks are the
    // base colour at 70% and 50%.
    SliderColors colors{base, _config.color.value_or(ThemeUtils::withOpacity(base, 0.7)),
                        _config.color.value_or(ThemeUtils::withOpacity(base, 0.5))};
    _slider = new Slider(SliderRange{_config.min, _config.max}, _value, colors, this);

    _number = new QLabel(this);
    _number->setTextFormat(Qt::PlainText);
    _number->setAlignment(Qt::AlignCenter);
    // Reserves room for the number, so the track keeps its length while the text fits in 35 px.
    _number->setMinimumWidth(35);
    QFont font = _number->font();
    font.setPixelSize(13);
    _number->setFont(font);
    const QColor text = _config.color.value_or(
        dark ? QColor(theme.mainTextColor.value_or(0xFFFFFFFF)) : QColor(0xFF333333));
    QPalette palette = _number->palette();
    palette.setColor(QPalette::WindowText, text);
    _number->setPalette(palette);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(_slider, 1);
    row->addWidget(_number);
    display(_value);

    // The callbacks are looked up in _config at each call, so those swapped in by reconfigure()
    // take effect without connecting again. onChanged gets the truncated number and may see it
    // repeatedly: 87.2 and 87.6 both give 87.
    connect(_slider, &Slider::valueChanged, this, [this](double v) {
        display(v);
        if (_config.onChanged)
            _config.onChanged(int(std::trunc(v)));
    });
    connect(_slider, &Slider::changeEnded, this, [this](double v) {
        if (_config.onChangeEnd)
            _config.onChangeEnd(v);
    });
}

VnSeekBar::~VnSeekBar()
{
    // The slider is a child and is deleted by the QWidget base, when _config is already gone.
    _slider->disconnect(this);
}

QString VnSeekBar::numberText(double value, const QString& unit)
{
    // The integer cast also drops the sign of a negative zero, so −0.5 shows as 0.
    return QString::number(static_cast<long long>(std::trunc(value))) + unit;
}

// Takes over only currentValue, the callbacks and the unit; range and colours stay as built. The
// new currentValue is compared with the previous one, not with the shown value, so a rebuild
// doesn't undo a drag: given 10 before and dragged to 40, another 10 leaves 40, while 20 moves to
// 20.
void VnSeekBar::reconfigure(VnSeekBarConfig config)
{
    const std::optional<double> previous = _config.currentValue;
    const double shown = _value;
    _config.currentValue = config.currentValue;
    _config.onChanged = std::move(config.onChanged);
    _config.onChangeEnd = std::move(config.onChangeEnd);
    _config.unit = config.unit;
    if (config.currentValue && config.currentValue != previous)
        display(*config.currentValue);
    else
        display(shown);
}

// Keeps _value, thumb and label in step. It reads the unit from _config, so a new unit must be
// stored first.
void VnSeekBar::display(double value)
{
    _value = value;
    _slider->setValue(value);
    _number->setText(numberText(value, _config.unit));
}
