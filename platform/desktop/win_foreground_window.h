#pragma once
// The window in front through user32 (GetForegroundWindow, SetForegroundWindow): any window of the
// desktop, not only ours.
#include <QtGlobal>
#ifdef Q_OS_WIN
#include "platform/desktop/foreground_window.h"

namespace platform::desktop {

class WinForegroundWindow : public ForegroundWindow {
public:
    quintptr foregroundWindow() const override;
    bool setForegroundWindow(quintptr handle) override;
};

} // namespace platform::desktop
#endif
