#pragma once
// A key-value store kept in one JSON object file. Every set or remove rewrites the whole file
// atomically (a temporary file renamed over the old one), readable and writable by the owner only.
// Typed gets give the caller's default when the key is absent or holds a value of another type.
#include "platform/core/result.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QJsonValue>
#include <QString>
#include <memory>

namespace platform::prefs {

class PreferencesStore {
public:
    // Reads the file. A missing file gives an empty store; a file that cannot be read or does
    // not hold a JSON object is a failure (the file is left as it is).
    static Result<std::unique_ptr<PreferencesStore>> open(const QString& filePath);
    // A store with nothing in it that writes to filePath on its first change.
    static std::unique_ptr<PreferencesStore> empty(const QString& filePath);

    const QString& filePath() const { return _filePath; }

    bool contains(const QString& key) const { return _values.contains(key); }
    QJsonValue value(const QString& key) const { return _values.value(key); }
    QStringList keys() const { return _values.keys(); }

    // Integers are numbers with no fraction; a real stored under the key gives the default.
    qint64 getInt(const QString& key, qint64 defValue = 0) const;
    // Any number.
    double getDouble(const QString& key, double defValue = 0.0) const;
    bool getBool(const QString& key, bool defValue) const;
    // A null QString as default means "no value".
    QString getString(const QString& key, const QString& defValue = {}) const;

    // The new value is seen by the next get at once, even when writing the file fails.
    Status setInt(const QString& key, qint64 value) { return setValue(key, QJsonValue(value)); }
    Status setDouble(const QString& key, double value) { return setValue(key, QJsonValue(value)); }
    Status setBool(const QString& key, bool value) { return setValue(key, QJsonValue(value)); }
    Status setString(const QString& key, const QString& value) { return setValue(key, QJsonValue(value)); }
    // A null or undefined value removes the key.
    Status setValue(const QString& key, const QJsonValue& value);
    Status remove(const QString& key);
    // Several changes in one write (a null value removes its key): all of them or, when the file
    // cannot be written, none (the values held in memory are put back as they were).
    Status setValues(const QList<QPair<QString, QJsonValue>>& changes);

private:
    PreferencesStore(QString filePath, QJsonObject values);
    Status write() const;

    QString _filePath;
    QJsonObject _values;
};

// Writes bytes to a file atomically with owner-only permissions (0600); the old file stays whole
// until the new one is complete.
Status writeFilePrivately(const QString& filePath, const QByteArray& bytes);

} // namespace platform::prefs
