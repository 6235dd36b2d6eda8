#pragma once
// Estimates a pointer's velocity from its recent positions: a least-squares line through the
// samples of the last 100 ms (a pause longer than 40 ms between two samples ends the run), as
// the recognisers need it for a fling at the end of a drag.
#include "lumenkit/widgets/gesture/rv_pointer_event.h"

#include <QPointF>
#include <array>
#include <optional>

struct RvVelocityEstimate {
    QPointF pixelsPerSecond;
    QPointF offset; // newest sample less the oldest one used
    qint64 durationMs = 0;
};

class RvVelocityTracker {
public:
    static constexpr qint64 kHorizonMs = 100;
    static constexpr qint64 kAssumeStoppedMs = 40;
    static constexpr int kMinSamples = 2;

    explicit RvVelocityTracker(RvPointerKind kind = RvPointerKind::mouse) : _kind(kind) {}

    RvPointerKind kind() const { return _kind; }
    void addPosition(qint64 timeStampMs, QPointF position);
    // None when too few recent samples exist.
    std::optional<RvVelocityEstimate> estimate() const;

private:
    struct Sample {
        qint64 time = 0;
        QPointF position;
    };
    static constexpr int kHistory = 20;

    RvPointerKind _kind;
    std::array<Sample, kHistory> _samples{};
    int _count = 0;
    int _newest = -1;
};
