#pragma once
// Typed access to the library's preferences store (RvGlobal::preferences()). A get returns the
// default when the key is absent, holds another type, or the store is not open; a set with
// std::nullopt removes the key. Setters return whether the file was written; the new value is
// visible to the next get at once either way.
#include "platform/core/result.h"

#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class RvSpUtil {
public:
    static qint64 getInt(const QString& key, qint64 defValue = 0);
    // The whole number stored under the key; none when it is absent or holds anything else.
    static std::optional<qint64> findInt(const QString& key);
    static double getDouble(const QString& key, double defValue = 0.0);
    static bool getBool(const QString& key, bool defValue);
    // A null QString as default: "no value".
    static QString getString(const QString& key, const QString& defValue = {});
    // A value of any type is stored under the key (false while the store is not open).
    static bool contains(const QString& key);

    static platform::Status setInt(const QString& key, std::optional<qint64> value);
    static platform::Status setDouble(const QString& key, std::optional<double> value);
    static platform::Status setBool(const QString& key, bool value);
    // A null QString removes the key (an empty one is stored).
    static platform::Status setString(const QString& key, const QString& value);
    static platform::Status remove(const QString& key);
    // Several changes in one write, all or none (a null value removes its key).
    static platform::Status setValues(const QList<QPair<QString, QJsonValue>>& changes);

    // The preferences' backup copy, taken at start-up, may still hold a value that must not stay
    // there as it was (a secret in the clear). The value under the key there; undefined when the
    // copy or the key is missing or the copy cannot be read.
    static QJsonValue getInBackup(const QString& key);
    // Replaces the key's value in the backup copy (a null or undefined value removes it). A copy
    // that is missing or cannot be read is left as it is.
    static platform::Status setInBackup(const QString& key, const QJsonValue& value);
};
