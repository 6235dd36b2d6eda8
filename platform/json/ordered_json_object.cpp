/*
 * Builds JSON text by hand so that keys stay in insertion order. Values are turned into text when
 * they are inserted, so writing an object only joins keys and stored texts, and nested objects or
 * arrays go in as finished text. Lookup is a linear scan over the entries.
 */
#include "platform/json/ordered_json_object.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace platform::json {

QByteArray jsonText(const QJsonValue& value)
{
    // Qt writes one element of an array exactly as it would inside any document (escaping,
    // integers in full, reals in their shortest form); the brackets are taken off.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // The text `["a"]` has 5 bytes; 3 bytes from offset 1 leave `"a"`, quotes included.
    return array.mid(1, array.size() - 2);
}

QByteArray jsonArrayText(const QList<OrderedJsonObject>& objects)
{
    QByteArray out = "[";
    for (qsizetype i = 0; i < objects.size(); ++i) {
        if (i > 0)
            out += ',';
        out += objects.at(i).toJson();
    }
    out += ']';
    return out;
}

qsizetype OrderedJsonObject::indexOf(const QString& key) const
{
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].first == key)
            return qsizetype(i);
    }
    return -1;
}

void OrderedJsonObject::insert(const QString& key, const QJsonValue& value)
{
    // An undefined value is stored as null, so its key is still written.
    insertRaw(key, jsonText(value.isUndefined() ? QJsonValue() : value));
}

void OrderedJsonObject::insertRaw(const QString& key, const QByteArray& jsonText)
{
    // Inserting a, b and then a again keeps the order a, b with a's new text. The text itself is
    // not checked here.
    const qsizetype i = indexOf(key);
    if (i >= 0)
        _entries[size_t(i)].second = jsonText;
    else
        _entries.emplace_back(key, jsonText);
}

QStringList OrderedJsonObject::keys() const
{
    QStringList out;
    for (const auto& e : _entries)
        out << e.first;
    return out;
}

QByteArray OrderedJsonObject::toJson() const
{
    QByteArray out = "{";
    bool first = true;
    for (const auto& [key, text] : _entries) {
        if (!first)
            out += ',';
        first = false;
        out += jsonText(QJsonValue(key));
        out += ':';
        out += text;
    }
    out += '}';
    return out;
}

QJsonObject OrderedJsonObject::toJsonObject() const
{
    // If a raw text was not valid JSON, parsing fails and the result is an empty object.
    return QJsonDocument::fromJson(toJson()).object();
}

} // namespace platform::json
