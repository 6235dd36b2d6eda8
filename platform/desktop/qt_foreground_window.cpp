/*
 * Uses native window ids as handles and looks a handle up among the live top-level windows on each
 * request, so one whose window is gone gives false.
 */
#include "platform/desktop/qt_foreground_window.h"

#include <QGuiApplication>
#include <QWindow>

namespace platform::desktop {

quintptr QtForegroundWindow::foregroundWindow() const
{
    QWindow* window = QGuiApplication::focusWindow();
    return window ? quintptr(window->winId()) : 0;
}

bool QtForegroundWindow::setForegroundWindow(quintptr handle)
{
    if (handle == 0)
        return false;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        // handle() is tested first because winId() would create a native window where none exists
        // yet.
        if (window->handle() && quintptr(window->winId()) == handle) {
            if (window->windowState() & Qt::WindowMinimized)
                window->showNormal();
            window->raise();
            window->requestActivate();
            return true;
        }
    }
    return false;
}

} // namespace platform::desktop
