#pragma once
// Secrets (the WebDAV password) live in the operating system's credential store, never in the
// preferences file or its backup copy. This is the one way into that store: the program uses the
// system's, tests replace it with an in-memory one.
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
