/*
 * Keeps a selected index and a fractional value that moves to it. setIndex() and animateTo() both
 * end in changeIndex(), and after construction the value is written only by setValue(), which
 * sends the tick. An animated change that runs to its end sends changed() before the run and again
 * from the finished handler.
 */
#include "lumenkit/widgets/tab/tab_controller.h"

#include <QVariantAnimation>
#include <algorithm>

TabController::TabController(int length, int initialIndex, int animationDurationMs, QObject* parent)
    : QObject(parent), _length(std::max(0, length)), _index(initialIndex), _previousIndex(initialIndex),
      _value(initialIndex), _durationMs(animationDurationMs), _animation(new QVariantAnimation(this))
{
    Q_ASSERT(_length == 0 || (initialIndex >= 0 && initialIndex < _length));
    _animation->setEasingCurve(easeCurve());
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setValue(v.toDouble()); });
    connect(_animation, &QVariantAnimation::finished, this, [this] {
        setValue(_index);
        _indexIsChanging = false;
        Q_EMIT changed();
    });
}

TabController::~TabController()
{
    // The animation is a child and outlives this body, so its lambdas are cut off first.
    _animation->disconnect(this);
    _animation->stop();
}

QEasingCurve TabController::easeCurve()
{
    QEasingCurve ease(QEasingCurve::BezierSpline);
    ease.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
    return ease;
}

void TabController::setIndex(int index)
{
    changeIndex(index, 0);
}

void TabController::animateTo(int index)
{
    changeIndex(index, _durationMs);
}

void TabController::changeIndex(int index, int durationMs)
{
    Q_ASSERT(index >= 0 && (index < _length || _length == 0));
    if (index == _index || _length < 2)
        return;
    _previousIndex = _index;
    _index = index;
    if (durationMs > 0) {
        // Listeners hear changed() while the value still stands at its old place. The run starts
        // from there, so a change made halfway, at 0.6 say, goes on without a jump.
        _indexIsChanging = true;
        Q_EMIT changed();
        _animation->stop();
        _animation->setDuration(durationMs);
        _animation->setStartValue(_value);
        _animation->setEndValue(double(index));
        _animation->start();
    } else {
        // Stopping a run early does not fire finished, so the flag has to be cleared here.
        _animation->stop();
        _indexIsChanging = false;
        setValue(index);
        Q_EMIT changed();
    }
}

void TabController::setOffset(double offset)
{
    Q_ASSERT(offset >= -1.0 && offset <= 1.0);
    if (offset == this->offset())
        return;
    setValue(_index + offset);
}

void TabController::setValue(double value)
{
    if (value == _value)
        return;
    _value = value;
    Q_EMIT animationTicked();
}
