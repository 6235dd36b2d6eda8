/*
 * Reads and writes typed preferences through the store that RvGlobal hands out, and edits the
 * backup copy as a file. The typed calls ask for the store each time and, when there is none, log
 * the key and fall back to the default or a failure status. The backup calls use the store just
 * for its file path: they parse the copy from disk on each call and, for a real change, write the
 * whole object back.
 */
#include "lumenkit/utils/rv_sp_util.h"

#include "lumenkit/config/rv_global.h"
#include "platform/prefs/preferences_backup.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>
#include <utility>

namespace rv_sp_util_detail {

// May return null, so callers test the result. Nothing is cached, so a store opened later is found
// by the next call.
platform::prefs::PreferencesStore* storeOrWarn(const QString& key)
{
    auto* store = RvGlobal::preferences();
    if (!store)
        qWarning().noquote() << "RvSpUtil: preferences used before RvGlobal::init, key" << key;
    return store;
}

platform::Status notOpen()
{
    return platform::Status::failure(QStringLiteral("设置尚未打开"));
}

// The backup copy's path and its values; none when the store is not open or the copy is missing or
// is not a JSON object.
std::optional<std::pair<QString, QJsonObject>> readBackup()
{
    auto* store = RvGlobal::preferences();
    if (!store)
        return std::nullopt;
    const QString path = platform::prefs::backupPathFor(store->filePath());
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    // Content that does not parse counts as no copy, which keeps setInBackup() from writing over a
    // file it could not read.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return std::pair{path, doc.object()};
}

} // namespace rv_sp_util_detail

using rv_sp_util_detail::notOpen;
using rv_sp_util_detail::storeOrWarn;

qint64 RvSpUtil::getInt(const QString& key, qint64 defValue)
{
    auto* s = storeOrWarn(key);
    return s ? s->getInt(key, defValue) : defValue;
}

bool RvSpUtil::contains(const QString& key)
{
    auto* s = storeOrWarn(key);
    return s && s->contains(key);
}

std::optional<qint64> RvSpUtil::findInt(const QString& key)
{
    auto* s = storeOrWarn(key);
    if (!s)
        return std::nullopt;
    // Only a stored whole number is the same under two different defaults.
    const qint64 value = s->getInt(key, 0);
    // An absent key gives 0 and then 1, so none; a stored 7 gives 7 twice. A stored 0 gives 0
    // twice and is found, which a single read could not tell from an absent key.
    return value == s->getInt(key, 1) ? std::optional(value) : std::nullopt;
}

double RvSpUtil::getDouble(const QString& key, double defValue)
{
    auto* s = storeOrWarn(key);
    return s ? s->getDouble(key, defValue) : defValue;
}

bool RvSpUtil::getBool(const QString& key, bool defValue)
{
    auto* s = storeOrWarn(key);
    return s ? s->getBool(key, defValue) : defValue;
}

QString RvSpUtil::getString(const QString& key, const QString& defValue)
{
    auto* s = storeOrWarn(key);
    return s ? s->getString(key, defValue) : defValue;
}

platform::Status RvSpUtil::setInt(const QString& key, std::optional<qint64> value)
{
    auto* s = storeOrWarn(key);
    if (!s)
        return notOpen();
    return value ? s->setInt(key, *value) : s->remove(key);
}

platform::Status RvSpUtil::setDouble(const QString& key, std::optional<double> value)
{
    auto* s = storeOrWarn(key);
    if (!s)
        return notOpen();
    return value ? s->setDouble(key, *value) : s->remove(key);
}

platform::Status RvSpUtil::setBool(const QString& key, bool value)
{
    auto* s = storeOrWarn(key);
    return s ? s->setBool(key, value) : notOpen();
}

platform::Status RvSpUtil::setString(const QString& key, const QString& value)
{
    auto* s = storeOrWarn(key);
    if (!s)
        return notOpen();
    // Tests for null, not for empty: the null default that getString() can return removes the key
    // when passed back here.
    return value.isNull() ? s->remove(key) : s->setString(key, value);
}

platform::Status RvSpUtil::remove(const QString& key)
{
    auto* s = storeOrWarn(key);
    return s ? s->remove(key) : notOpen();
}

platform::Status RvSpUtil::setValues(const QList<QPair<QString, QJsonValue>>& changes)
{
    // Must come before first(), which needs a non-empty list. The warning for a store that is not
    // open names just the first key of the batch.
    if (changes.isEmpty())
        return platform::Status::success();
    auto* s = storeOrWarn(changes.first().first);
    return s ? s->setValues(changes) : notOpen();
}

QJsonValue RvSpUtil::getInBackup(const QString& key)
{
    const auto backup = rv_sp_util_detail::readBackup();
    return backup ? backup->second.value(key) : QJsonValue(QJsonValue::Undefined);
}

platform::Status RvSpUtil::setInBackup(const QString& key, const QJsonValue& value)
{
    auto backup = rv_sp_util_detail::readBackup();
    // Success here means that no readable copy holds the old value, not that the new one was
    // written.
    if (!backup)
        return platform::Status::success();
    QJsonObject& values = backup->second;
    // A JSON null stands for removal, so it cannot be stored as a value through this call.
    const bool removal = value.isNull() || value.isUndefined();
    // Skips the write when the copy already agrees: removing an absent key or setting an equal
    // value leaves the file untouched.
    if (removal ? !values.contains(key) : values.value(key) == value)
        return platform::Status::success();
    if (removal)
        values.remove(key);
    else
        values.insert(key, value);
    return platform::prefs::writeFilePrivately(backup->first, QJsonDocument(values).toJson(QJsonDocument::Compact));
}
