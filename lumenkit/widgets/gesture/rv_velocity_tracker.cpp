/*
 * Keeps a pointer's latest positions in a ring and fits a straight line through the recent ones to
 * get a velocity.
 */
#include "lumenkit/widgets/gesture/rv_velocity_tracker.h"

#include <vector>

void RvVelocityTracker::addPosition(qint64 timeStampMs, QPointF position)
{
    // `_newest` starts at -1, so the first sample lands at 0; once the ring is full, the oldest
    // sample is overwritten.
    _newest = (_newest + 1) % kHistory;
    _samples[_newest] = Sample{timeStampMs, position};
    if (_count < kHistory)
        ++_count;
}

std::optional<RvVelocityEstimate> RvVelocityTracker::estimate() const
{
    if (_count == 0)
        return std::nullopt;
    const Sample& newest = _samples[_newest];
    std::vector<Sample> used;
    Sample previous = newest;
    for (int n = 0; n < _count; ++n) {
        const Sample& s = _samples[(_newest - n + kHistory) % kHistory];
        // Walks back from the newest sample. With samples at 0, 50 and 60 ms, the one at 50 is
        // used and the one at 0 is not, as the pause of 50 ms exceeds 40.
        if (newest.time - s.time > kHorizonMs || previous.time - s.time > kAssumeStoppedMs)
            break;
        used.push_back(s);
        previous = s;
    }
    if (int(used.size()) < kMinSamples)
        return std::nullopt;

    // Least squares of position over time (seconds, newest at 0), for x and y apart.
    double sumT = 0, sumX = 0, sumY = 0, sumTT = 0, sumTX = 0, sumTY = 0;
    for (const Sample& s : used) {
        const double t = double(s.time - newest.time) / 1000.0;
        sumT += t;
        sumX += s.position.x();
        sumY += s.position.y();
        sumTT += t * t;
        sumTX += t * s.position.x();
        sumTY += t * s.position.y();
    }
    const double n = double(used.size());
    const double denominator = n * sumTT - sumT * sumT;
    if (denominator <= 0) // every sample at the same instant
        return std::nullopt;
    RvVelocityEstimate result;
    // The slope of the fitted line: x = 0 at -10 ms and x = 5 at 0 give 0.05 / 0.0001 = 500 pixels
    // per second.
    result.pixelsPerSecond = QPointF((n * sumTX - sumT * sumX) / denominator, (n * sumTY - sumT * sumY) / denominator);
    result.offset = newest.position - used.back().position;
    result.durationMs = newest.time - used.back().time;
    return result;
}
