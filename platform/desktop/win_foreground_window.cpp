/*
 * Passes native window handles through as integers, with 0 for no window; Windows may refuse to
 * change the foreground window, which gives false.
 */
#include "platform/desktop/win_foreground_window.h"
#ifdef Q_OS_WIN
#include <windows.h>

namespace platform::desktop {

quintptr WinForegroundWindow::foregroundWindow() const
{
    return reinterpret_cast<quintptr>(::GetForegroundWindow());
}

bool WinForegroundWindow::setForegroundWindow(quintptr handle)
{
    return handle != 0 && ::SetForegroundWindow(reinterpret_cast<HWND>(handle)) != 0;
}

} // namespace platform::desktop
#endif
