#pragma once
// Secrets (the WebDAV password, the cloud drive's tokens, the room password) live in the operating
// system's credential store, never in the preferences file or its backup copy. This is the one way
// into that store: the program uses the system's, tests replace it with an in-memory one.
//
// Every operation is asynchronous. The system's store answers through its own process (a prompt,
// a locked keyring, a service that is not running or never answers), so nothing may wait for it on
// the UI thread: a local event loop there would run deferred deletes and input under the feet of
// whatever asked (a key handler, a page being built). The answer comes later, never inside the
// call, to the context object's thread (the application's without one), and not at all once that
// object is gone; a store that does
// not answer within the answer time counts as unreachable, so every caller goes on.
//
// The store remembers what this run has read or written, so a secret is asked for once a run and
// the synchronous `knownSecret` can serve the places that only show or check it. The start-up
// (`loadAtStartup`) asks for the program's secrets and moves copies that earlier versions kept in
// the clear into the store.
#include "platform/core/result.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class CredentialStore {
public:
    // Why an operation failed; the text for the user depends on it and on the operation.
    enum class Failure { Unavailable, Refused, Cancelled, NoAnswer };
    enum class Operation { Read, Save };
    static QString failureText(Failure failure, Operation operation);

    using Secret = std::optional<QString>;
    using ReadAnswer = std::function<void(platform::Result<Secret>)>;
    using Done = std::function<void(platform::Status)>;

    CredentialStore();
    virtual ~CredentialStore();
    CredentialStore(const CredentialStore&) = delete;
    CredentialStore& operator=(const CredentialStore&) = delete;

    // The secret kept under the target name (none when there is none), or a failure with a text
    // for the user. Reads of one target that overlap share one question to the store.
    void read(const QString& target, QObject* context, ReadAnswer answer);
    // Keeps the secret under the target name, replacing an earlier one.
    void write(const QString& target, const QString& secret, QObject* context, Done done);
    // Forgets the secret; a target that holds none counts as success.
    void remove(const QString& target, QObject* context, Done done);

    // What this run has read or written under the target; nullopt when it has not asked yet or
    // the store could not answer.
    std::optional<QString> known(const QString& target) const;
    // The time after which an unanswered operation fails with Failure::NoAnswer.
    void setAnswerTimeoutMs(int ms) { _answerTimeoutMs = ms; }
    int answerTimeoutMs() const { return _answerTimeoutMs; }

    // The process-wide store: the system's, unless an Override is alive.
    static CredentialStore& instance();

    // The secret kept under a preference key's name; the empty text when there is none. A value
    // that an earlier version (or a restored preferences backup) holds in the clear under that key
    // is answered and moved into the credential store; while that store cannot take it, it stays
    // where it is so that nothing is lost. A failure only when the store cannot be read and no
    // copy in the clear exists.
    static void readSecret(const QString& key, QObject* context, std::function<void(platform::Result<QString>)> answer);
    // Keeps the secret (empty removes it) and drops any copy in the clear. Fails with a text for
    // the user when the store refuses, cannot be reached or does not answer; nothing is stored then.
    static void writeSecret(const QString& key, const QString& secret, QObject* context, Done done);
    // What this run knows of the secret without asking the store: what it read or wrote, else a
    // copy in the clear that could not be moved yet, else the empty text.
    static QString knownSecret(const QString& key);
    // Start-up: asks for each secret once (so later checks know it) and moves copies in the clear
    // into the credential store.
    static void loadAtStartup(const QStringList& keys);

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

protected:
    // The store's own operations. Each calls its reply once, at once or later, or never (the
    // answer time then speaks for it); a reply after the store is gone is ignored.
    virtual void startRead(const QString& target, ReadAnswer reply) = 0;
    virtual void startWrite(const QString& target, const QString& secret, Done reply) = 0;
    virtual void startRemove(const QString& target, Done reply) = 0;
    // Drops what this run knows of the target, so the next read asks the store (tests that change
    // the store behind its back).
    void forgetKnown(const QString& target) { _known.remove(target); }
    void forgetAllKnown() { _known.clear(); }

private:
    struct PendingRead;
    void finishRead(const QString& target, const std::shared_ptr<PendingRead>& pending, platform::Result<Secret> result);
    void startSave(const QString& target, const Secret& secret, QObject* context, Done done);
    static CredentialStore*& current();

    // Parent of the answer timers; its end silences the replies that come after the store's.
    std::unique_ptr<QObject> _anchor;
    int _answerTimeoutMs = 10000;
    QHash<QString, QString> _known;
    QHash<QString, std::shared_ptr<PendingRead>> _reading;
};
