#include "app/pages/com_service/pin_zi/pin_zi_password.h"

#include "app/utils/credential_store.h"
#include "lumenkit/utils/rv_sp_util.h"

#include <QDebug>

QString PinZiPassword::read()
{
    const auto kept = CredentialStore::instance().read(kKey);
    if (!kept.ok() || !kept.value())
        return {};
    return *kept.value();
}

platform::Status PinZiPassword::write(const QString& password)
{
    CredentialStore& store = CredentialStore::instance();
    return password.isEmpty() ? store.remove(kKey) : store.write(kKey, password);
}

void PinZiPassword::moveOutOfPreferences()
{
    const QJsonValue backup = RvSpUtil::getInBackup(kKey);
    const bool inPreferences = RvSpUtil::contains(kKey);
    if (!inPreferences && backup.isUndefined())
        return;
    // The preferences' own value is the newer one; the backup copy speaks only without it.
    const QString plain = inPreferences ? RvSpUtil::getString(kKey) : backup.toString();
    CredentialStore& store = CredentialStore::instance();
    const auto kept = store.read(kKey);
    if (!plain.isEmpty() && kept.ok() && !kept.value()) {
        if (!store.write(kKey, plain).ok())
            qDebug() << "pin_zi: the credential store did not take the kept room password; it is dropped";
    }
    if (inPreferences)
        platform::ignoreResult(RvSpUtil::remove(kKey), "the next start removes the copy in the clear again");
    if (!backup.isUndefined() && !RvSpUtil::setInBackup(kKey, QJsonValue()).ok())
        qDebug() << "pin_zi: rewriting the preferences backup failed";
}
