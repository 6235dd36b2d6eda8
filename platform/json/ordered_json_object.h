#pragma once
// A JSON object that keeps its keys in insertion order. QJsonObject sorts its keys, but the JSON
// forms of records are written with their keys in declaration order, every key present, so they
// are built here and written as text directly.
//
// Values are scalars (QJsonValue: null, bool, number, string; also whole QJsonObject/QJsonArray)
// or already written JSON text, which lets a document nest ordered objects and arrays of them.
#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <utility>
#include <vector>

namespace platform::json {

class OrderedJsonObject {
public:
    // Appends the key, or replaces its value where it stands.
    void insert(const QString& key, const QJsonValue& value);
    // A value that is already JSON text (an ordered object or array written before).
    void insertRaw(const QString& key, const QByteArray& jsonText);
    void insert(const QString& key, const OrderedJsonObject& object) { insertRaw(key, object.toJson()); }

    QStringList keys() const;
    qsizetype size() const { return qsizetype(_entries.size()); }
    bool contains(const QString& key) const { return indexOf(key) >= 0; }

    // Compact JSON text, keys in order; 64-bit integers are written in full.
    QByteArray toJson() const;
    // The same content as an (unordered) QJsonObject, for readers.
    QJsonObject toJsonObject() const;

private:
    qsizetype indexOf(const QString& key) const;
    // Each value kept as its JSON text.
    std::vector<std::pair<QString, QByteArray>> _entries;
};

// The JSON text of one value (a string quoted and escaped, an integer in full).
QByteArray jsonText(const QJsonValue& value);
// A JSON array of ordered objects.
QByteArray jsonArrayText(const QList<OrderedJsonObject>& objects);

} // namespace platform::json
