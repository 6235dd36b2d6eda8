/*
 * Turns a card's attributes into stored JSON text and back. Reading runs from parse through
 * fromJsonList to fromJson, writing from toJsonString through toJson, so the keys "name" and
 * "value" have to stay the same on both sides.
 */
#include "app/pages/my_book/book_detail/entity/card_attr_entity.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace card_attr_entity {

// value() gives Undefined for an absent key, so absent and null both pass, and a number, boolean,
// array or object fails.
bool isTextOrMissing(const QJsonObject& json, const QString& key)
{
    const QJsonValue v = json.value(key);
    return v.isUndefined() || v.isNull() || v.isString();
}

} // namespace card_attr_entity

QList<CardAttrEntity> CardAttrEntity::parse(const QString& text)
{
    if (text.trimmed().isEmpty())
        return {};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return {};
    return fromJsonList(doc.array());
}

// For [{"name":"a"}, 3, {"name":5}] the first object is read and the 3 is skipped, but the number
// 5 then discards the whole result, the first attribute included.
QList<CardAttrEntity> CardAttrEntity::fromJsonList(const QJsonArray& list)
{
    QList<CardAttrEntity> attrs;
    for (const QJsonValue& element : list) {
        if (!element.isObject())
            continue;
        const QJsonObject json = element.toObject();
        if (!card_attr_entity::isTextOrMissing(json, QStringLiteral("name"))
            || !card_attr_entity::isTextOrMissing(json, QStringLiteral("value")))
            return {};
        attrs << fromJson(json);
    }
    return attrs;
}

CardAttrEntity CardAttrEntity::fromJson(const QJsonObject& json)
{
    return {json.value(QStringLiteral("name")).toString(), json.value(QStringLiteral("value")).toString()};
}

platform::json::OrderedJsonObject CardAttrEntity::toJson() const
{
    platform::json::OrderedJsonObject json;
    json.insert(QStringLiteral("name"), name);
    json.insert(QStringLiteral("value"), value);
    return json;
}

QString CardAttrEntity::toJsonString(const QList<CardAttrEntity>& attrs)
{
    // parse reads this text back as an empty list.
    if (attrs.isEmpty())
        return QStringLiteral("");
    QList<platform::json::OrderedJsonObject> objects;
    for (const CardAttrEntity& attr : attrs)
        objects << attr.toJson();
    return QString::fromUtf8(platform::json::jsonArrayText(objects));
}

QString CardAttrEntity::toString() const
{
    return QStringLiteral("CardAttrEntity(name: ") + name + QStringLiteral(", value: ") + value + u')';
}
