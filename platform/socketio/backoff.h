#pragma once
// Exponential back-off between reconnection attempts, as Socket.IO clients do it: the first delay
// doubles at each attempt up to a maximum, and each delay is moved up or down by a random part
// (the randomisation factor) so that many clients do not come back at the same moment.
#include <chrono>
#include <functional>

namespace platform::socketio {

class Backoff {
public:
    using Random = std::function<double()>;   // uniform in [0, 1)

    Backoff(std::chrono::milliseconds first, std::chrono::milliseconds max, double randomization, Random random);

    // The delay before the next attempt; counts the attempt.
    std::chrono::milliseconds next();
    void reset() { _attempts = 0; }
    int attempts() const { return _attempts; }

private:
    std::chrono::milliseconds _first;
    std::chrono::milliseconds _max;
    double _randomization;
    Random _random;
    int _attempts = 0;
};

} // namespace platform::socketio
