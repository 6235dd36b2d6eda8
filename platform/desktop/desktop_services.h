#pragma once
// The desktop services of the process: one instance of each, made for the program's window with the
// backends of this system (native ones on Windows, in-application ones elsewhere) or installed by
// tests as fakes. Code reaches them through DesktopServices::current(); a service may be absent
// (no tray on a desktop without one), so callers check for null.
#include "platform/desktop/file_dialogs.h"
#include "platform/desktop/foreground_window.h"
#include "platform/desktop/hot_key_service.h"
#include "platform/desktop/keyboard_listener.h"
#include "platform/desktop/system_tray.h"
#include "platform/desktop/window_control.h"

#include <memory>

class QWidget;

namespace platform::desktop {

class DesktopServices {
public:
    std::unique_ptr<KeyboardListener> keyboard;
    std::unique_ptr<HotKeyService> hotKeys;
    std::unique_ptr<WindowControl> window;
    std::unique_ptr<SystemTray> tray;
    std::unique_ptr<ForegroundWindow> foreground;
    std::unique_ptr<FileDialogs> fileDialogs;

    // The backends of this system around the program's window.
    static std::unique_ptr<DesktopServices> createNative(QWidget* window);

    // The installed services; an empty set when none are installed.
    static DesktopServices& current();
    // Installs the services (null restores the empty set); the caller keeps them alive meanwhile.
    static void install(DesktopServices* services);
};

} // namespace platform::desktop
