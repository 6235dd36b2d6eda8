#pragma once
// The cloud drive's answer to a create: the new (or, for a name already taken, the existing)
// entry, and for a file the addresses its parts go to.
#include "app/network/entity/part_info_list_entity.h"
#include "platform/json/ordered_json_object.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

struct CreateEntity {
    std::optional<QString> drive_id;
    std::optional<QString> file_id;
    std::optional<QString> status;
    std::optional<QString> parent_file_id;
    std::optional<QString> upload_id;
    std::optional<QString> file_name;
    std::optional<bool> available;
    std::optional<bool> exist;
    std::optional<bool> rapid_upload;
    std::optional<QList<PartInfoListEntity>> part_info_list;

    static CreateEntity fromJson(const QJsonObject& json);
    platform::json::OrderedJsonObject toJson() const;
};
