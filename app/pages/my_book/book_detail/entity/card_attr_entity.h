#pragma once
// One custom attribute of a setting card, a name and a value. A card keeps its attributes in
// customAttrs as the compact JSON text of an array of {"name", "value"} objects, or "" for none.
#include "platform/json/ordered_json_object.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

struct CardAttrEntity {
    QString name;
    QString value;

    // The attributes held in a card's customAttrs. Never fails: null, blank or unreadable text, a
    // JSON value that is no array, or an element whose name or value is present but not a text
    // gives no attributes; elements that are no objects are skipped.
    static QList<CardAttrEntity> parse(const QString& text);
    // One attribute per object of the list, other elements skipped; empty as soon as one object
    // has a name or value that is present but not a text.
    static QList<CardAttrEntity> fromJsonList(const QJsonArray& list);
    // "name" and "value" as texts, "" when absent, null or of another kind.
    static CardAttrEntity fromJson(const QJsonObject& json);
    platform::json::OrderedJsonObject toJson() const;
    // The text stored in customAttrs: "" for no attributes, else the compact JSON array.
    static QString toJsonString(const QList<CardAttrEntity>& attrs);

    QString toString() const;

    friend bool operator==(const CardAttrEntity&, const CardAttrEntity&) = default;
};
