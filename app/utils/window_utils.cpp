#include "app/utils/window_utils.h"

#include "platform/desktop/desktop_services.h"

using platform::desktop::DesktopServices;

void WindowUtils::hideWindow()
{
    if (auto* window = DesktopServices::current().window.get()) {
        window->hide();
        window->setSkipTaskbar(true);
    }
}

void WindowUtils::showWindow()
{
    if (auto* window = DesktopServices::current().window.get()) {
        window->setSkipTaskbar(false);
        window->show();
        window->focus();
    }
}

void WindowUtils::toggleBossKey()
{
    if (bossKeyHidden)
        showWindow();
    else
        hideWindow();
    bossKeyHidden = !bossKeyHidden;
}

bool WindowUtils::forceFocusLoop(bool darkRoomOn, quintptr windowHandle)
{
    auto* foreground = DesktopServices::current().foreground.get();
    if (!darkRoomOn || !foreground)
        return false;
    return foreground->setForegroundWindow(windowHandle);
}
