#include "app/utils/credential_store.h"

#include "app/utils/keychain_credential_store.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_sp_util.h"

#include <QDebug>

namespace credential_store_detail {

// Drops a key from the preferences and from their backup copy, taken at start-up, which may still
// hold the value in the clear.
void dropPlainCopy(const QString& key)
{
    platform::ignoreResult(RvSpUtil::remove(key), "the next read drops the copy in the clear again");
    if (!RvSpUtil::setInBackup(key, QJsonValue()).ok())
        qDebug() << "credentials: rewriting the preferences backup failed";
}

bool hasPlainCopy(const QString& key)
{
    auto* store = RvGlobal::preferences();
    return store && store->contains(key);
}

} // namespace credential_store_detail

CredentialStore*& CredentialStore::current()
{
    static CredentialStore* store = nullptr;
    return store;
}

CredentialStore& CredentialStore::instance()
{
    if (CredentialStore* store = current())
        return *store;
    static KeychainCredentialStore system;
    return system;
}

CredentialStore::Override::Override(CredentialStore& store) : _previous(current())
{
    current() = &store;
}

CredentialStore::Override::~Override()
{
    current() = _previous;
}

QString CredentialStore::readSecret(const QString& key)
{
    namespace csd = credential_store_detail;
    CredentialStore& credentials = instance();
    const auto kept = credentials.read(key);
    const bool plainLeft = csd::hasPlainCopy(key);
    if (kept.ok() && kept.value().has_value()) {
        // The credential store's secret wins; a copy in the clear (a restored preferences backup)
        // is dropped.
        if (plainLeft)
            csd::dropPlainCopy(key);
        return *kept.value();
    }
    if (!plainLeft)
        return {};
    const QString plain = RvSpUtil::getString(key);
    if (!kept.ok()) {
        qDebug().noquote() << "credentials: the store cannot be read;" << key << "stays where it is";
        return plain;
    }
    const auto moved = plain.isEmpty() ? credentials.remove(key) : credentials.write(key, plain);
    if (!moved.ok()) {
        qDebug().noquote() << "credentials:" << key << "could not be moved into the credential store";
        return plain;
    }
    csd::dropPlainCopy(key);
    return plain.isEmpty() ? QString() : plain;
}

platform::Status CredentialStore::writeSecret(const QString& key, const QString& secret)
{
    CredentialStore& credentials = instance();
    const auto status = secret.isEmpty() ? credentials.remove(key) : credentials.write(key, secret);
    if (!status.ok())
        return status;
    if (credential_store_detail::hasPlainCopy(key))
        credential_store_detail::dropPlainCopy(key);
    return status;
}
