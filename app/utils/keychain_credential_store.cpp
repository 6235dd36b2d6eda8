/*
 * Turns reading, writing and removing a secret into one QtKeychain job each. The start methods
 * build the job for the service name and pass it to run() with a closure that holds the reply; the
 * job's finished signal later calls that closure. A QtKeychain error is first narrowed to a
 * Failure, then worded by failureText for the user, while the library's own text goes only to the
 * debug log.
 */
#include "app/utils/keychain_credential_store.h"

#include <QDebug>
#include <qt6keychain/keychain.h>

namespace keychain_credential_store {

// Every code but the two denials becomes Unavailable, even EntryNotFound, so reading and removing
// handle a missing entry before they ask here.
CredentialStore::Failure failureOf(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::AccessDenied:
        return CredentialStore::Failure::Refused;
    case QKeychain::AccessDeniedByUser:
        return CredentialStore::Failure::Cancelled;
    default:
        return CredentialStore::Failure::Unavailable;
    }
}

// Starts the job; it deletes itself after its answer, which may never come (the store's answer
// time then speaks for it).
void run(QKeychain::Job* job, const QString& target, std::function<void(QKeychain::Job&)> answer)
{
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(target);
    // Connected before start() so that the answer cannot be missed. The job is also the context
    // object, so the closure goes when the job does.
    QObject::connect(job, &QKeychain::Job::finished, job, [answer = std::move(answer)](QKeychain::Job* done) {
        answer(*done);
    });
    job->start();
}

} // namespace keychain_credential_store

namespace kcs = keychain_credential_store;

KeychainCredentialStore::KeychainCredentialStore(QString service) : _service(std::move(service)) {}

void KeychainCredentialStore::startRead(const QString& target, ReadAnswer reply)
{
    auto* job = new QKeychain::ReadPasswordJob(_service);
    // Captures copies and not `this`, so the answer itself does not need the store object to be
    // alive.
    kcs::run(job, target, [target, reply = std::move(reply)](QKeychain::Job& done) {
        // A missing entry is a successful read of a default Secret, which keeps "nothing saved"
        // apart from a failure.
        if (done.error() == QKeychain::EntryNotFound) {
            reply(Secret());
            return;
        }
        if (done.error() != QKeychain::NoError) {
            qDebug() << "credential store: reading" << target << "failed:" << done.errorString();
            reply(platform::Error{failureText(kcs::failureOf(done.error()), Operation::Read)});
            return;
        }
        reply(Secret(static_cast<QKeychain::ReadPasswordJob&>(done).textData()));
    });
}

void KeychainCredentialStore::startWrite(const QString& target, const QString& secret, Done reply)
{
    auto* job = new QKeychain::WritePasswordJob(_service);
    job->setTextData(secret);
    kcs::run(job, target, [target, reply = std::move(reply)](QKeychain::Job& done) {
        if (done.error() != QKeychain::NoError) {
            qDebug() << "credential store: writing" << target << "failed:" << done.errorString();
            reply(platform::Status::failure(failureText(kcs::failureOf(done.error()), Operation::Save)));
            return;
        }
        reply(platform::Status::success());
    });
}

void KeychainCredentialStore::startRemove(const QString& target, Done reply)
{
    auto* job = new QKeychain::DeletePasswordJob(_service);
    kcs::run(job, target, [target, reply = std::move(reply)](QKeychain::Job& done) {
        // An entry that is already gone counts as removed, so removing twice succeeds.
        if (done.error() != QKeychain::NoError && done.error() != QKeychain::EntryNotFound) {
            qDebug() << "credential store: removing" << target << "failed:" << done.errorString();
            reply(platform::Status::failure(failureText(kcs::failureOf(done.error()), Operation::Save)));
            return;
        }
        reply(platform::Status::success());
    });
}
