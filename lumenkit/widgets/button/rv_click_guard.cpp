/*
 * Keeps the time of the last accepted click and the replaceable clock in one static state, which
 * all callers share.
 */
#include "lumenkit/widgets/button/rv_click_guard.h"

#include <QElapsedTimer>
#include <optional>

namespace rv_click_guard {
struct State {
    std::optional<qint64> last;
    std::function<qint64()> clock;
};
State& state()
{
    static State s;
    return s;
}
qint64 now()
{
    // A replaced clock wins; otherwise the timer starts at its first use and counts from there.
    if (state().clock)
        return state().clock();
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}
} // namespace rv_click_guard

bool RvClickGuard::isMultiClick()
{
    auto& s = rv_click_guard::state();
    const qint64 now = rv_click_guard::now();
    // An ignored click does not move the time, so steady clicking still gets through: of clicks at
    // 0, 300 and 600 the first and last are accepted. A gap of exactly 500 is still ignored.
    if (s.last && now - *s.last <= 500)
        return true;
    s.last = now;
    return false;
}

void RvClickGuard::setClock(std::function<qint64()> clock)
{
    rv_click_guard::state().clock = std::move(clock);
}

void RvClickGuard::reset()
{
    rv_click_guard::state().last.reset();
}
