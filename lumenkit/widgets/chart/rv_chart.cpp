/*
 * Hosts a chart delegate in a widget and drives its growth. A new delegate leaves the animation
 * pending until a paint finds points; each animation step then stores _progress and repaints, and
 * paintEvent hands that value to onDraw. Presses and releases reach the delegate's gesture
 * handler, and a changed selection comes back through redrawAtOnce.
 */
#include "lumenkit/widgets/chart/rv_chart.h"

#include "lumenkit/resources/l10n/rv_intl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

RvChart::RvChart(std::unique_ptr<RvLineChartDelegate> delegate, QWidget* parent)
    : QWidget(parent), _delegate(std::move(delegate)), _animation(new QVariantAnimation(this))
{
    _animation->setStartValue(0.0);
    _animation->setEndValue(1.0);
    _animation->setDuration(RvLineChartDelegate::animDurationMs);
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _progress = value.toReal();
        update();
    });
    if (_delegate)
        _delegate->attachChart(this);
}

RvChart::~RvChart()
{
    _animation->stop();
    if (_delegate)
        _delegate->dispose();
}

void RvChart::setDelegate(std::unique_ptr<RvLineChartDelegate> delegate)
{
    // The old delegate stays alive until the new one has taken its selection, and is disposed
    // after that.
    std::unique_ptr<RvLineChartDelegate> old = std::move(_delegate);
    _delegate = std::move(delegate);
    if (_delegate) {
        _delegate->attachChart(this);
        _delegate->didUpdateWidget(old.get());
    }
    if (old)
        old->dispose();
    _tapDown.reset();
    _animation->stop();
    _animationPending = true;
    _progress = 0;
    update();
}

void RvChart::redrawAtOnce()
{
    _animation->stop();
    // Without this, the next paint would start the growth again from 0.
    _animationPending = false;
    _progress = 1;
    update();
}

bool RvChart::isAnimating() const { return _animation->state() == QAbstractAnimation::Running; }

void RvChart::startPendingAnimation()
{
    if (!_animationPending)
        return;
    _animationPending = false;
    _progress = 0;
    // start() does nothing on a running animation, so stopping first makes it begin at 0.
    _animation->stop();
    _animation->start();
}

void RvChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = rect().marginsRemoved(padding());
    if (!_delegate || _delegate->isEmptyData()) {
        QFont font = painter.font();
        font.setPixelSize(12);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(area, Qt::AlignCenter, RvIntl::currentResource().noData());
        return;
    }
    // Placed after the empty check, so a chart without points keeps its growth pending.
    startPendingAnimation();
    _delegate->setSize(area.size());
    if (area.width() <= 0 || area.height() <= 0)
        return;
    painter.translate(area.topLeft());
    _delegate->onDraw(painter, _progress);
}

void RvChart::onTapDown(QPointF localPosition)
{
    // Matches the translation in paintEvent: with a left padding of 10 and a top padding of 0, a
    // press at (60, 40) is stored as (50, 40).
    _tapDown = _delegate && _delegate->chart() == this
                   ? localPosition - QPointF(padding().left(), padding().top())
                   : localPosition;
}

void RvChart::onTapUp()
{
    if (!_delegate)
        return;
    const QPointF position = _tapDown.value_or(QPointF(0, 0));
    _delegate->gestureHandler().onTapUp(position);
}

void RvChart::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !_delegate || _delegate->isEmptyData())
        return QWidget::mousePressEvent(event);
    onTapDown(event->position());
}

void RvChart::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !_delegate || _delegate->isEmptyData())
        return QWidget::mouseReleaseEvent(event);
    onTapUp();
}
