#pragma once
// The installer check on Windows: WinVerifyTrust for the Authenticode signature (whole chain,
// revocation checked) and the signer's simple name from the signing certificate; ShellExecuteW
// opens the installer.
#include <QtGlobal>
#ifdef Q_OS_WIN
#include "platform/desktop/installer_runner.h"

namespace platform::desktop {

class WinInstallerRunner : public InstallerRunner {
public:
    Status verifySignature(const QString& path, const QString& signerName) override;
    Status open(const QString& path) override;
};

} // namespace platform::desktop
#endif
