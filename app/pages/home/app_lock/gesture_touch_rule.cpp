/*
 * Keeps the dots touched so far and their centres in two lists that grow together in checkTouch,
 * and spells the code from the first.
 */
#include "app/pages/home/app_lock/gesture_touch_rule.h"

#include <QLineF>

GestureTouchRule::GestureTouchRule(double size) : _size(size) {}

QPointF GestureTouchRule::dotCenter(int dot) const
{
    const double cell = _size / 3;
    // At size 320 a cell is about 106.7 wide, so dot 5 (column 2, row 1) is centred near (266.7,
    // 160).
    return {((dot % 3) + 0.5) * cell, ((dot / 3) + 0.5) * cell};
}

void GestureTouchRule::reset()
{
    _selected.clear();
    _points.clear();
    _currentPoint.reset();
}

void GestureTouchRule::panStart(const QPointF& position)
{
    reset();
    checkTouch(position);
}

void GestureTouchRule::panUpdate(const QPointF& position)
{
    checkTouch(position);
    _currentPoint = position;
}

QString GestureTouchRule::panEnd()
{
    _currentPoint.reset();
    return codeOf(_selected);
}

QString GestureTouchRule::codeOf(const QList<int>& dots)
{
    QString code;
    for (int dot : dots)
        code += QString::number(dot);
    return code;
}

void GestureTouchRule::checkTouch(const QPointF& position)
{
    for (int dot = 0; dot < 9; ++dot) {
        // A position exactly 25 from a centre does not touch it.
        if (_selected.contains(dot) || QLineF(dotCenter(dot), position).length() >= kTouchRadius)
            continue;
        _selected.append(dot);
        _points.append(dotCenter(dot));
        return;
    }
}
