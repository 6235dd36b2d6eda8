/*
 * Hides and shows the window together with its taskbar entry, and flips between the two on a
 * toggle. It also brings a given window back to the front while a lock mode is on. The desktop
 * services are looked up on each call, and an absent one is skipped.
 */
#include "app/utils/window_utils.h"

#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/toast_util.h"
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
    if (!darkRoomOn)
        return false;
    auto* foreground = DesktopServices::current().foreground.get();
    const bool broughtBack = foreground && foreground->setForegroundWindow(windowHandle);
    // The notice appears even when the window could not be brought back; the return value tells
    // the two cases apart.
    RvToast::showInCenter(RvGlobal::globalContext(), QStringLiteral("小黑屋锁定中，请完成设定目标后自动解锁，加油！"));
    return broughtBack;
}
