/*
 * Keeps the run's flags, each announced through a signal when it changes, and ends the run once by
 * taking down tray and window before leaving the event loop.
 */
#include "app/config/app_session.h"

#include "platform/desktop/desktop_services.h"

#include <QCoreApplication>
#include <utility>

// An equal value changes nothing and reports nothing.

void AppSession::setCanAutoJump(bool can)
{
    // The exchange stores first and compares the old value, so slots of the signal already read
    // the new one.
    if (std::exchange(_canAutoJump, can) != can)
        Q_EMIT canAutoJumpChanged(can);
}

void AppSession::setIsAppLockShowing(bool showing)
{
    if (std::exchange(_isAppLockShowing, showing) != showing)
        Q_EMIT isAppLockShowingChanged(showing);
}

void AppSession::setIsExitDialogShowing(bool showing)
{
    if (std::exchange(_isExitDialogShowing, showing) != showing)
        Q_EMIT isExitDialogShowingChanged(showing);
}

void AppSession::setIsDownloadingInstaller(bool downloading)
{
    if (std::exchange(_isDownloadingInstaller, downloading) != downloading)
        Q_EMIT isDownloadingInstallerChanged(downloading);
}

void AppSession::endProgram(int code)
{
    // Marked before anything is destroyed, so a call arriving during the teardown returns here.
    if (std::exchange(_ending, true))
        return;
    auto& desktop = platform::desktop::DesktopServices::current();
    if (desktop.tray)
        desktop.tray->destroy();
    if (desktop.window)
        desktop.window->destroy();
    if (exitProcess)
        exitProcess(code);
    else
        QCoreApplication::exit(code);
}
