#pragma once
// One file or folder of the cloud drive as its open API lists it.
#include "platform/json/ordered_json_object.h"

#include <QJsonObject>
#include <QString>
#include <optional>

struct ItemsEntity {
    std::optional<QString> drive_id;
    std::optional<QString> file_id;
    std::optional<QString> parent_file_id;
    std::optional<QString> name;
    std::optional<qint64> size;
    std::optional<QString> file_extension;
    std::optional<QString> content_hash;
    std::optional<QString> category;
    std::optional<QString> type;
    std::optional<QString> thumbnail;
    std::optional<QString> url;
    std::optional<QString> created_at;
    std::optional<QString> updated_at;
    std::optional<QString> play_cursor;

    static ItemsEntity fromJson(const QJsonObject& json);
    platform::json::OrderedJsonObject toJson() const;
    // The text form for the debug output.
    QString toString() const;
};
