#include "platform/prefs/preferences_store.h"

#include "platform/core/bounded_read.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <cmath>

namespace platform::prefs {

namespace {
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}

PreferencesStore::PreferencesStore(QString filePath, QJsonObject values)
    : _filePath(std::move(filePath)), _values(std::move(values))
{
}

Result<std::unique_ptr<PreferencesStore>> PreferencesStore::open(const QString& filePath)
{
    QFile file(filePath);
    if (!file.exists())
        return std::unique_ptr<PreferencesStore>(new PreferencesStore(filePath, {}));
    if (!file.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("无法读取设置文件：%1").arg(file.errorString())};
    // Settings are a few kilobytes; a larger file is not ours, and is not read into memory.
    constexpr qint64 kMaxPreferencesBytes = 16 * 1024 * 1024;
    const std::optional<QByteArray> bytes = readAtMost(file, kMaxPreferencesBytes);
    if (!bytes)
        return Error{QStringLiteral("设置文件已损坏（过大）")};
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(*bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return Error{QStringLiteral("设置文件已损坏")};
    return std::unique_ptr<PreferencesStore>(new PreferencesStore(filePath, doc.object()));
}

std::unique_ptr<PreferencesStore> PreferencesStore::empty(const QString& filePath)
{
    return std::unique_ptr<PreferencesStore>(new PreferencesStore(filePath, {}));
}

qint64 PreferencesStore::getInt(const QString& key, qint64 defValue) const
{
    const QJsonValue v = _values.value(key);
    if (!v.isDouble())
        return defValue;
    const QVariant var = v.toVariant();
    if (var.typeId() == QMetaType::LongLong || var.typeId() == QMetaType::Int)
        return var.toLongLong();
    // A whole real (written as 3.0 by an older writer) still counts as an integer.
    const double d = v.toDouble();
    if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.2e18)
        return qint64(d);
    return defValue;
}

double PreferencesStore::getDouble(const QString& key, double defValue) const
{
    const QJsonValue v = _values.value(key);
    return v.isDouble() ? v.toDouble() : defValue;
}

bool PreferencesStore::getBool(const QString& key, bool defValue) const
{
    const QJsonValue v = _values.value(key);
    return v.isBool() ? v.toBool() : defValue;
}

QString PreferencesStore::getString(const QString& key, const QString& defValue) const
{
    const QJsonValue v = _values.value(key);
    return v.isString() ? v.toString() : defValue;
}

Status PreferencesStore::setValue(const QString& key, const QJsonValue& value)
{
    if (value.isNull() || value.isUndefined())
        return remove(key);
    _values.insert(key, value);
    return write();
}

Status PreferencesStore::remove(const QString& key)
{
    if (!_values.contains(key))
        return Status::success();
    _values.remove(key);
    return write();
}

Status PreferencesStore::setValues(const QList<QPair<QString, QJsonValue>>& changes)
{
    const QJsonObject before = _values;
    for (const auto& [key, value] : changes) {
        if (value.isNull() || value.isUndefined())
            _values.remove(key);
        else
            _values.insert(key, value);
    }
    if (_values == before)
        return Status::success();
    Status written = write();
    if (!written)
        _values = before;
    return written;
}

Status PreferencesStore::write() const
{
    return writeFilePrivately(_filePath, QJsonDocument(_values).toJson(QJsonDocument::Compact));
}

Status writeFilePrivately(const QString& filePath, const QByteArray& bytes)
{
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return Error{QStringLiteral("无法写入设置文件：%1").arg(file.errorString())};
    // Restrict the temporary file before anything is written to it, so no copy is ever readable
    // by others; rename keeps the mode.
    file.setPermissions(kOwnerOnly);
    // The bytes sit in the file's buffer until flushed: a write the disk refuses (full, too
    // large) only shows there, and commit() would still put the cut-off file in place.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return Error{QStringLiteral("无法写入设置文件：%1").arg(file.errorString())};
    }
    if (!file.commit())
        return Error{QStringLiteral("无法写入设置文件：%1").arg(file.errorString())};
    QFile::setPermissions(filePath, kOwnerOnly);
    return Status::success();
}

} // namespace platform::prefs
