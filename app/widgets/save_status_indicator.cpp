/*
 * Paints one of two marks in a fixed square, chosen by _status. Status changes and show or hide
 * events all go through syncSpinner, which starts or stops the looping animation; each animation
 * tick only asks for a repaint, and paintEvent reads the current angle from it.
 */
#include "app/widgets/save_status_indicator.h"

#include <QPainter>
#include <QPainterPath>

QString toString(SaveStatus status)
{
    return status == SaveStatus::saving ? QStringLiteral("SaveStatus.saving") : QStringLiteral("SaveStatus.saved");
}

SaveStatusIndicator::SaveStatusIndicator(SaveStatus status, std::optional<QColor> color, QWidget* parent)
    : QWidget(parent), _status(status), _color(std::move(color))
{
    // One size for both marks, so a status change does not shift the surrounding layout.
    setFixedSize(sizeHint());
    _spin.setStartValue(0.0);
    _spin.setEndValue(360.0);
    _spin.setDuration(kTurnMs);
    _spin.setLoopCount(-1);
    connect(&_spin, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void SaveStatusIndicator::setStatus(SaveStatus status)
{
    if (status == _status)
        return;
    _status = status;
    syncSpinner();
    update();
}

void SaveStatusIndicator::setColor(std::optional<QColor> color)
{
    _color = std::move(color);
    update();
}

void SaveStatusIndicator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    syncSpinner();
}

void SaveStatusIndicator::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    syncSpinner();
}

void SaveStatusIndicator::syncSpinner()
{
    // Starting only when stopped keeps a running arc from jumping back to its first angle.
    const bool run = _status == SaveStatus::saving && isVisible();
    if (run && !isSpinning())
        _spin.start();
    else if (!run && isSpinning())
        _spin.stop();
}

void SaveStatusIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    if (_status == SaveStatus::saving) {
        QColor color = _color.value_or(palette().color(QPalette::WindowText));
        // Scales the colour's own alpha: one at 0.5 is drawn at 0.2.
        color.setAlphaF(color.alphaF() * 0.4);
        QPen pen(color, 2);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // A three-quarter arc, inside the 12 × 12 box once the stroke is counted.
        const double r = kSpinnerSize / 2.0 - 1;
        const QRectF box(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
        // QPainter counts in sixteenths of a degree, counter-clockwise from three o'clock, so the
        // minus sign turns the arc clockwise: 90 degrees gives -1440, which starts it at six
        // o'clock.
        const int start = -int(_spin.currentValue().toDouble() * 16);
        painter.drawArc(box, start, 270 * 16);
        return;
    }
    QPen pen(QColor(0xFF4CAF50), 2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    const double s = kCheckSize;
    QPainterPath check;
    // Offsets are fractions of the mark's size: in a 14 px box centred on (7, 7) the stroke runs
    // from about (2.5, 7.3) down to (5.9, 10.6) and up to (11.8, 3.6).
    check.moveTo(centre.x() - s * 0.32, centre.y() + s * 0.02);
    check.lineTo(centre.x() - s * 0.08, centre.y() + s * 0.26);
    check.lineTo(centre.x() + s * 0.34, centre.y() - s * 0.24);
    painter.drawPath(check);
}
