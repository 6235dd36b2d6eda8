#pragma once
// The system's credential store through QtKeychain (Credential Manager on Windows, the Secret
// Service or KWallet on Linux, the Keychain on macOS). Never falls back to a plain file: when no
// credential store is available, every operation fails with a text for the user. The jobs answer
// through the event loop; nothing here waits for them.
#include "app/utils/credential_store.h"

class KeychainCredentialStore : public CredentialStore {
public:
    // The service name under which the program's credentials are kept.
    explicit KeychainCredentialStore(QString service = QStringLiteral("Pennova"));

protected:
    void startRead(const QString& target, ReadAnswer reply) override;
    void startWrite(const QString& target, const QString& secret, Done reply) override;
    void startRemove(const QString& target, Done reply) override;

private:
    QString _service;
};
