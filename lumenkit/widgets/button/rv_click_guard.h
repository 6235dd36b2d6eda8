#pragma once
// The process-wide guard against repeated clicks: a guarded click that follows the last accepted
// one within 500 ms is ignored. One guard serves every guarded control.
#include <QtGlobal>
#include <functional>

class RvClickGuard {
public:
    // True when the click is to be ignored; otherwise records it as the last accepted click.
    static bool isMultiClick();
    // Milliseconds of a monotonic clock; tests replace it (an empty function restores the real one).
    static void setClock(std::function<qint64()> clock);
    // Forgets the last accepted click (tests).
    static void reset();
};
