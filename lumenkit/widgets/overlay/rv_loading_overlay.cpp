/*
 * Draws a dark box in the middle of the widget, with a spinner or a progress ring above a message,
 * and keeps mouse input from going further. An empty _progress means spokes turned by the _spin
 * timer, a value means a ring with its percentage. setProgress, showEvent and hideEvent together
 * keep the timer running only while the widget is shown without a fraction. Painting and label
 * placement both start from boxRect.
 */
#include "lumenkit/widgets/overlay/rv_loading_overlay.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace rv_loading_overlay {
constexpr int kBoxWidth = 140;
constexpr int kBoxHeight = 110;
constexpr int kIndicator = 32;
constexpr int kRing = 38;
} // namespace rv_loading_overlay

RvLoadingOverlay::RvLoadingOverlay(const QString& message, QWidget* parent) : QWidget(parent)
{
    using namespace rv_loading_overlay;
    // Covers the mouse events without a handler here, such as moves, which would otherwise climb
    // to the parent.
    setAttribute(Qt::WA_NoMousePropagation);
    _label = new QLabel(message, this);
    _label->setTextFormat(Qt::PlainText);
    _label->setAlignment(Qt::AlignCenter);
    _label->setWordWrap(true);
    QFont font = _label->font();
    font.setPixelSize(14);
    _label->setFont(font);
    QPalette palette = _label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    _label->setPalette(palette);
    _spin = new QTimer(this);
    _spin->setInterval(80);
    connect(_spin, &QTimer::timeout, this, [this] {
        // Twelve steps of 30 degrees, 80 ms each, make one turn in 960 ms.
        _angle = (_angle + 30) % 360;
        update(boxRect());
    });
}

QString RvLoadingOverlay::message() const
{
    return _label->text();
}

void RvLoadingOverlay::setMessage(const QString& message)
{
    _label->setText(message);
}

void RvLoadingOverlay::setProgress(std::optional<double> fraction)
{
    // Keeps the arc within one full turn and the text within 0% to 100%; 1.4 becomes 1.0.
    if (fraction)
        fraction = std::clamp(*fraction, 0.0, 1.0);
    _progress = fraction;
    if (_progress)
        _spin->stop();
    else if (isVisible())
        _spin->start();
    update(boxRect());
}

QRect RvLoadingOverlay::boxRect() const
{
    using namespace rv_loading_overlay;
    return QRect((width() - kBoxWidth) / 2, (height() - kBoxHeight) / 2, kBoxWidth, kBoxHeight);
}

void RvLoadingOverlay::paintEvent(QPaintEvent*)
{
    using namespace rv_loading_overlay;
    const QRect box = boxRect();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 0xB3));
    painter.drawRoundedRect(box, 8, 8);
    if (_progress) {
        // The ring is 6 px larger than the spinner's slot, so it starts 3 px higher and shares its
        // middle: 17 + 19 = 20 + 16.
        const QRectF ring(box.center().x() + 0.5 - kRing / 2.0, box.top() + 20 + (kIndicator - kRing) / 2.0, kRing, kRing);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(255, 255, 255, 0x40), 3));
        painter.drawEllipse(ring);
        // The negative span below runs clockwise from twelve o'clock: 0.25 gives -1440 sixteenths,
        // a quarter turn ending at three o'clock.
        painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock.
        painter.drawArc(ring, 90 * 16, -int(std::lround(*_progress * 360 * 16)));
        QFont font = painter.font();
        font.setPixelSize(11);
        painter.setFont(font);
        // The cast cuts off the fraction, so 0.999 still reads 99%.
        painter.drawText(ring, Qt::AlignCenter, QStringLiteral("%1%").arg(int(*_progress * 100)));
        return;
    }
    // Twelve spokes, the brightest one turning.
    const QPointF centre(box.center().x() + 0.5, box.top() + 20 + kIndicator / 2.0);
    painter.translate(centre);
    for (int i = 0; i < 12; ++i) {
        QColor spoke(Qt::white);
        // Adding 360 keeps the remainder from going negative when _angle exceeds i * 30. At _angle
        // 0 spoke 0 has alpha 0.25 and spoke 11 has 0.94; at 30 spoke 0 is the brightest, so the
        // light moves clockwise.
        spoke.setAlphaF(0.25 + 0.75 * (((i * 30 - _angle + 360) % 360) / 360.0));
        // Each rotation has to start from the unturned centre, or the angles would add up.
        painter.save();
        painter.rotate(i * 30);
        painter.setBrush(spoke);
        painter.drawRoundedRect(QRectF(-1.5, -kIndicator / 2.0, 3, kIndicator / 4.0), 1.5, 1.5);
        painter.restore();
    }
}

void RvLoadingOverlay::resizeEvent(QResizeEvent* event)
{
    using namespace rv_loading_overlay;
    QWidget::resizeEvent(event);
    const QRect box = boxRect();
    // The label starts 62 px below the box's top and ends at 90 of 110.
    _label->setGeometry(box.left() + 8, box.top() + 20 + kIndicator + 10, box.width() - 16, 28);
}

void RvLoadingOverlay::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void RvLoadingOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void RvLoadingOverlay::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void RvLoadingOverlay::wheelEvent(QWheelEvent* event)
{
    event->accept();
}

void RvLoadingOverlay::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Also covers a fraction cleared while hidden, when setProgress leaves the timer stopped.
    if (!_progress)
        _spin->start();
}

void RvLoadingOverlay::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    _spin->stop();
}
