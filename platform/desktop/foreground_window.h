#pragma once
// Which window of the desktop is in front, and bringing one of ours back there.
#include <QtGlobal>

namespace platform::desktop {

class ForegroundWindow {
public:
    virtual ~ForegroundWindow() = default;
    // The handle of the window in front; 0 when none (or none of ours, where only ours are seen).
    virtual quintptr foregroundWindow() const = 0;
    virtual bool setForegroundWindow(quintptr handle) = 0;
};

} // namespace platform::desktop
