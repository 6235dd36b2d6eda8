/*
 * Builds the set of desktop services for the platform chosen at compile time and keeps the
 * process-wide pointer through which code finds the installed set. Creating and installing are
 * separate steps: createNative hands ownership to its caller and leaves the pointer alone, so
 * current() goes on returning the earlier set until install is called.
 */
#include "platform/desktop/desktop_services.h"

#include "platform/desktop/in_app_hot_key_service.h"
#include "platform/desktop/in_app_keyboard_listener.h"
#include "platform/desktop/qt_file_dialogs.h"
#include "platform/desktop/qt_foreground_window.h"
#include "platform/desktop/qt_system_tray.h"
#include "platform/desktop/qt_window_control.h"
#ifdef Q_OS_WIN
#include "platform/desktop/win_foreground_window.h"
#include "platform/desktop/win_hot_key_service.h"
#include "platform/desktop/win_keyboard_listener.h"
#endif

namespace platform::desktop {

namespace desktop_services_detail {
DesktopServices* g_installed = nullptr;
} // namespace desktop_services_detail

std::unique_ptr<DesktopServices> DesktopServices::createNative(QWidget* window)
{
    auto services = std::make_unique<DesktopServices>();
#ifdef Q_OS_WIN
    services->keyboard = std::make_unique<WinKeyboardListener>();
    services->hotKeys = std::make_unique<WinHotKeyService>();
    services->foreground = std::make_unique<WinForegroundWindow>();
#else
    services->keyboard = std::make_unique<InAppKeyboardListener>();
    services->hotKeys = std::make_unique<InAppHotKeyService>();
    services->foreground = std::make_unique<QtForegroundWindow>();
#endif
    services->window = std::make_unique<QtWindowControl>(window);
    services->tray = std::make_unique<QtSystemTray>();
    services->fileDialogs = std::make_unique<QtFileDialogs>(window);
    return services;
}

DesktopServices& DesktopServices::current()
{
    static DesktopServices none;
    // With nothing installed the caller still gets a valid reference, to one shared set whose
    // members start out null.
    return desktop_services_detail::g_installed ? *desktop_services_detail::g_installed : none;
}

void DesktopServices::install(DesktopServices* services)
{
    // Only the address is stored, so the owner must install null or another set before destroying
    // this one.
    desktop_services_detail::g_installed = services;
}

} // namespace platform::desktop
