#include "platform/socketio/backoff.h"

#include <algorithm>
#include <cmath>

namespace platform::socketio {

Backoff::Backoff(std::chrono::milliseconds first, std::chrono::milliseconds max, double randomization, Random random)
    : _first(first), _max(max), _randomization(randomization), _random(std::move(random))
{
}

std::chrono::milliseconds Backoff::next()
{
    // The exponent stops growing long before a double overflows; the maximum caps it anyway.
    double ms = double(_first.count()) * std::pow(2.0, std::min(_attempts, 60));
    ++_attempts;
    if (_randomization > 0) {
        const double r = _random();
        const double deviation = std::floor(r * _randomization * ms);
        // The first decimal of the same random number picks the direction.
        ms = (int(std::floor(r * 10)) & 1) == 0 ? ms - deviation : ms + deviation;
    }
    return std::chrono::milliseconds(std::chrono::milliseconds::rep(std::min(ms, double(_max.count()))));
}

} // namespace platform::socketio
