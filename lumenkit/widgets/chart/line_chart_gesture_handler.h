#pragma once
// Finds the points under a tap: for each line the first point within 10 of the tap on both axes.
// The result stays on the handler until a later tap changes it, and a handler that replaces another
// (the chart rebuilt with a new delegate) takes the old one's result over while it has none.
#include "lumenkit/widgets/chart/line_chart_data.h"

#include <optional>

class RvLineChartDelegate;

class LineCharGestureHandler {
public:
    void attachChart(RvLineChartDelegate* delegate) { _delegate = delegate; }
    // Takes the old handler's touch result over while this one has none.
    void update(const LineCharGestureHandler* old);
    void onTapUp(QPointF position);
    // Stores what lies under the point and redraws the chart at once, unless nothing lies there and
    // nothing was chosen before.
    void findTouchInRange(QPointF point);
    // The entities within 10 of the point, at most one per line; none when nothing matched.
    std::optional<QList<LineEntity>> getTouchData(QPointF point) const;
    void dispose() { _delegate = nullptr; }

    const std::optional<QList<LineEntity>>& touchResult() const { return _touchResult; }
    RvLineChartDelegate* delegate() const { return _delegate; }

private:
    std::optional<QList<LineEntity>> _touchResult;
    RvLineChartDelegate* _delegate = nullptr;
};
