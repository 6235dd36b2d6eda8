#pragma once
// The system's credential store through QtKeychain (Credential Manager on Windows, the Secret
// Service or KWallet on Linux, the Keychain on macOS). Never falls back to a plain file: when no
// credential store is available, every operation fails with a text for the user.
#include "app/utils/credential_store.h"

#include <QHash>

class KeychainCredentialStore : public CredentialStore {
public:
    // The service name under which the program's credentials are kept.
    explicit KeychainCredentialStore(QString service = QStringLiteral("Pennova"));

    platform::Result<std::optional<QString>> read(const QString& target) override;
    platform::Status write(const QString& target, const QString& secret) override;
    platform::Status remove(const QString& target) override;

private:
    QString _service;
    // What this run has read or written, so the system store is asked once per target: its
    // answers come through the event loop, and the account helpers answer at once.
    QHash<QString, std::optional<QString>> _known;
};
