/*
 * A frame timer drives the pond: each timeout ticks the controller and asks for a repaint, and
 * painting draws the frame the controller then reports. Because painting never ticks, a repaint
 * from the controller's changed signal or from the window system leaves the animation's time
 * alone. Show and hide events start and stop the timer, and without a controller just the water is
 * painted.
 */
#include "app/pages/com_service/tarro/tarro_view.h"

#include "app/pages/com_service/tarro/tarro_controller.h"
#include "app/pages/com_service/tarro/tarro_painter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

TarroView::TarroView(TarroController* controller, QWidget* parent)
    : QWidget(parent), _controller(controller), _frames(new QTimer(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Qt no longer clears the background before painting, so paintEvent has to fill the whole
    // rectangle itself, even without a controller.
    setAttribute(Qt::WA_OpaquePaintEvent);
    _frames->setInterval(kFrameMs);
    _frames->setTimerType(Qt::PreciseTimer);
    connect(_frames, &QTimer::timeout, this, &TarroView::advanceFrame);
    if (_controller) {
        _controller->attach();
        connect(_controller, &TarroController::changed, this, qOverload<>(&QWidget::update));
    }
}

bool TarroView::isRunning() const
{
    return _frames->isActive();
}

void TarroView::advanceFrame()
{
    if (_controller)
        _controller->tick();
    update();
}

void TarroView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(TarroPainter::kPondColor));
    if (!_controller)
        return;
    const TarroFrame frame = _controller->frame();
    // Stays null when the frame has no head image; otherwise the picture is fitted to the head's
    // square at the screen's pixel ratio.
    const QPixmap* head = nullptr;
    if (frame.hasHeadImage)
        head = &_controller->headPicture().fitted(TarroPainter::headPictureSquare(frame).width(), devicePixelRatioF());
    TarroPainter::paint(painter, frame, head);
}

void TarroView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !_controller || _controller->isEating()) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    _controller->makeTrial(event->position().x(), event->position().y());
    event->accept();
}

void TarroView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    _frames->start();
}

void TarroView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    _frames->stop();
}
