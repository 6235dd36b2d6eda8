#pragma once
// One upload part that the cloud drive hands out: its number, size and the address to PUT it to.
#include "platform/json/ordered_json_object.h"

#include <QJsonObject>
#include <QString>
#include <optional>

struct PartInfoListEntity {
    std::optional<qint64> part_number;
    std::optional<qint64> part_size;
    std::optional<QString> upload_url;

    static PartInfoListEntity fromJson(const QJsonObject& json);
    platform::json::OrderedJsonObject toJson() const;
};
