/*
 * Keeps the room password in the credential store and clears plain copies from the preferences and
 * their backup. The move takes the plain value into memory first, removes both copies, and only
 * then asks the store, so from there on the value lives only in the callback.
 */
#include "app/pages/com_service/pin_zi/pin_zi_password.h"

#include "app/utils/credential_store.h"
#include "lumenkit/utils/rv_sp_util.h"

#include <QCoreApplication>
#include <QDebug>

namespace pin_zi_password {

void logFailure(const platform::Status& status)
{
    if (!status.ok())
        qDebug() << "pin_zi: the credential store did not take the room password; it is not remembered";
}

} // namespace pin_zi_password

QString PinZiPassword::read()
{
    return CredentialStore::instance().known(kKey).value_or(QString());
}

void PinZiPassword::write(const QString& password)
{
    CredentialStore::writeSecret(kKey, password, QCoreApplication::instance(), &pin_zi_password::logFailure);
}

void PinZiPassword::moveOutOfPreferences()
{
    const QJsonValue backup = RvSpUtil::getInBackup(kKey);
    const bool inPreferences = RvSpUtil::contains(kKey);
    // The preferences' own value is the newer one; the backup copy speaks only without it.
    const QString plain = inPreferences ? RvSpUtil::getString(kKey) : backup.toString();
    if (inPreferences)
        platform::ignoreResult(RvSpUtil::remove(kKey), "the next start removes the copy in the clear again");
    if (!backup.isUndefined() && !RvSpUtil::setInBackup(kKey, QJsonValue()).ok())
        qDebug() << "pin_zi: rewriting the preferences backup failed";
    // Only a read that succeeds and finds nothing lets the plain copy in, so a password already in
    // the store is not overwritten. The text is captured by value because the answer may come
    // after this function has returned.
    CredentialStore::instance().read(kKey, QCoreApplication::instance(), [plain](const auto& kept) {
        if (!plain.isEmpty() && kept.ok() && !kept.value())
            PinZiPassword::write(plain);
    });
}
