#pragma once
// The window in front as Qt sees it: only the program's own windows are visible to it, which is
// what bringing our window back to the front needs.
#include "platform/desktop/foreground_window.h"

namespace platform::desktop {

class QtForegroundWindow : public ForegroundWindow {
public:
    quintptr foregroundWindow() const override;
    bool setForegroundWindow(quintptr handle) override;
};

} // namespace platform::desktop
