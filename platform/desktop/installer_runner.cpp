/*
 * Picks the installer backend at compile time, so callers must check the returned pointer for null
 * before use.
 */
#include "platform/desktop/installer_runner.h"

#ifdef Q_OS_WIN
#include "platform/desktop/win_installer_runner.h"
#endif

namespace platform::desktop {

std::unique_ptr<InstallerRunner> InstallerRunner::createNative()
{
#ifdef Q_OS_WIN
    return std::make_unique<WinInstallerRunner>();
#else
    return nullptr;
#endif
}

} // namespace platform::desktop
