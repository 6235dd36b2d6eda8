#pragma once
// Checking and starting a downloaded installer: its code signature and its opening with the
// program the system associates with it. Only Windows has a backend; elsewhere there is none and
// the program offers its download page instead of downloading an installer.
#include "platform/core/result.h"

#include <QString>
#include <memory>

namespace platform::desktop {

class InstallerRunner {
public:
    virtual ~InstallerRunner() = default;
    // Success only for a file whose embedded signature is valid, chains to a trusted root and
    // names signerName as its signer (an empty signerName accepts no file).
    virtual Status verifySignature(const QString& path, const QString& signerName) = 0;
    // Opens the file with its associated program, which goes on running on its own.
    virtual Status open(const QString& path) = 0;

    // The backend of this system; null where there is none.
    static std::unique_ptr<InstallerRunner> createNative();
};

} // namespace platform::desktop
