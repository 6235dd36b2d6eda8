#pragma once
// An in-memory credential store for tests; `available = false` makes it behave like a machine
// without any system credential store.
#include "app/utils/credential_store.h"

#include <QHash>

class MemoryCredentialStore : public CredentialStore {
public:
    QHash<QString, QString> secrets;
    bool available = true;

    platform::Result<std::optional<QString>> read(const QString& target) override
    {
        if (!available)
            return platform::Error{unavailableText()};
        if (!secrets.contains(target))
            return std::optional<QString>();
        return std::optional<QString>(secrets.value(target));
    }
    platform::Status write(const QString& target, const QString& secret) override
    {
        if (!available)
            return platform::Status::failure(unavailableText());
        secrets.insert(target, secret);
        return platform::Status::success();
    }
    platform::Status remove(const QString& target) override
    {
        if (!available)
            return platform::Status::failure(unavailableText());
        secrets.remove(target);
        return platform::Status::success();
    }

    static QString unavailableText() { return QStringLiteral("系统凭据存储不可用，密码不会以明文保存"); }
};
