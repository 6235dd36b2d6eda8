#pragma once
// The notice shown on the book shelf.
#include "platform/json/ordered_json_object.h"

#include <QJsonObject>
#include <QString>
#include <optional>

struct BannerNoticeEntity {
    std::optional<QString> content;

    static BannerNoticeEntity fromJson(const QJsonObject& json);
    platform::json::OrderedJsonObject toJson() const;
};
