#pragma once
// Secrets (the WebDAV password, the cloud drive's tokens) live in the operating system's credential
// store, never in the preferences file or its backup copy. This is the one way into that store: the
// program uses the system's, tests replace it with an in-memory one.
#include "platform/core/result.h"

#include <QString>
#include <optional>

class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    // The secret kept under the target name, none when there is none; a failure (with a text
    // for the user) when the credential store cannot be reached.
    virtual platform::Result<std::optional<QString>> read(const QString& target) = 0;
    // Keeps the secret under the target name, replacing an earlier one.
    virtual platform::Status write(const QString& target, const QString& secret) = 0;
    // Forgets the secret; a target that holds none counts as success.
    virtual platform::Status remove(const QString& target) = 0;

    // The process-wide store: the system's, unless an Override is alive.
    static CredentialStore& instance();

    // The secret kept under a preference key's name. A value that an earlier version (or a restored
    // preferences backup) holds in the clear under that key moves into the credential store first;
    // while that store cannot take it, it stays where it is so that nothing is lost. The empty
    // text when there is none.
    static QString readSecret(const QString& key);
    // Keeps the secret (null or empty removes it) and drops any copy in the clear. Fails with a
    // text for the user when no credential store can be reached; the secret is then not stored.
    static platform::Status writeSecret(const QString& key, const QString& secret);

    // Puts another store in place of the process-wide one while it lives (tests).
    class Override {
    public:
        explicit Override(CredentialStore& store);
        ~Override();
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

    private:
        CredentialStore* _previous;
    };

private:
    static CredentialStore*& current();
};
