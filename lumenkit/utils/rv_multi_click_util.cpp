/*
 * Suppresses repeated taps by comparing the time with that of the last accepted tap, one value
 * shared by all guarded callbacks.
 */
#include "lumenkit/utils/rv_multi_click_util.h"

#include "platform/core/monotonic_clock.h"

#include <optional>

namespace rv_multi_click_detail {

std::function<qint64()>& clock()
{
    static std::function<qint64()> c;
    return c;
}

std::optional<qint64>& last()
{
    static std::optional<qint64> t;
    return t;
}

qint64 nowUs()
{
    if (auto& c = clock())
        return c();
    return platform::monotonicUs();
}

} // namespace rv_multi_click_detail

bool RvMultiClickUtil::isMultiClick()
{
    using namespace rv_multi_click_detail;
    const qint64 now = nowUs();
    if (last() && now - *last() <= kWindowUs)
        return true;
    // A rejected tap leaves this time alone, so steady tapping gets through again once the window
    // has passed.
    last() = now;
    return false;
}

void RvMultiClickUtil::setClock(std::function<qint64()> nowUs)
{
    rv_multi_click_detail::clock() = std::move(nowUs);
}

void RvMultiClickUtil::reset()
{
    rv_multi_click_detail::last().reset();
}

std::function<void()> RvMultiClickUtil::guarded(std::function<void()> onTap, bool guard)
{
    return [onTap = std::move(onTap), guard] {
        // With guard off, the tap neither checks nor changes the shared time.
        if (guard && isMultiClick())
            return;
        if (onTap)
            onTap();
    };
}
