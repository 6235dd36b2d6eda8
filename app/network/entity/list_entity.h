#pragma once
// One page of a cloud drive folder: its files and the marker of the next page (none or empty on
// the last page). A missing "items" stays none; callers treat it as empty.
#include "app/network/entity/items_entity.h"
#include "platform/json/ordered_json_object.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

struct ListEntity {
    std::optional<QString> next_marker;
    std::optional<QList<ItemsEntity>> items;

    static ListEntity fromJson(const QJsonObject& json);
    platform::json::OrderedJsonObject toJson() const;
};
