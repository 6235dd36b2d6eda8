/*
 * Turns a tap into a stored selection and a redraw. onTapUp passes the position to
 * findTouchInRange, which asks getTouchData for hits among the delegate's lines and keeps the
 * result in _touchResult. A delegate must be attached first, since taps are ignored without one.
 */
#include "lumenkit/widgets/chart/line_chart_gesture_handler.h"

#include "lumenkit/widgets/chart/rv_line_chart_delegate.h"

namespace {
constexpr qreal kTouchRange = 10;
}

void LineCharGestureHandler::update(const LineCharGestureHandler* old)
{
    if (!_touchResult && old && old->_touchResult)
        _touchResult = old->_touchResult;
}

void LineCharGestureHandler::onTapUp(QPointF position)
{
    if (_delegate)
        findTouchInRange(position);
}

void LineCharGestureHandler::findTouchInRange(QPointF point)
{
    auto result = getTouchData(point);
    // A miss after a hit goes on: it clears the selection and redraws. A second miss stops here.
    if (!result && !_touchResult)
        return;
    _touchResult = std::move(result);
    if (_delegate)
        _delegate->update();
}

std::optional<QList<LineEntity>> LineCharGestureHandler::getTouchData(QPointF point) const
{
    if (!_delegate || _delegate->data().isEmpty())
        return std::nullopt;
    QList<LineEntity> hits;
    for (const LineData& line : _delegate->data()) {
        for (const LineEntity& entity : line.entities) {
            // Both ends count: with x at 50, taps from 40 to 60 match.
            const QPointF at = entity.position.topLeft();
            if (at.x() - kTouchRange <= point.x() && point.x() <= at.x() + kTouchRange
                && at.y() - kTouchRange <= point.y() && point.y() <= at.y() + kTouchRange) {
                hits.append(entity);
                break;
            }
        }
    }
    if (hits.isEmpty())
        return std::nullopt;
    return hits;
}
