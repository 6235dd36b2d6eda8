#pragma once
// One process-wide guard against repeated clicks: a guarded click 500 ms or less after the last
// accepted one is refused (a refused click does not move the last time). Every control that uses
// it shares it.
#include <QtGlobal>
#include <functional>

class RvMultiClickUtil {
public:
    static constexpr qint64 kWindowUs = 500000;
    // True: a repeated click, do nothing. False: accepted.
    static bool isMultiClick();
    // A monotonic clock in microseconds (tests); an empty function restores the real one.
    static void setClock(std::function<qint64()> nowUs);
    // The tap as a guarded control runs it: with `guard`, a repeated click does nothing.
    static std::function<void()> guarded(std::function<void()> onTap, bool guard);
    // Forgets the last accepted click.
    static void reset();
};
