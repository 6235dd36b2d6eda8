/*
 * Declares a plain value record of three optional ids, convertible from and to JSON without any
 * state beyond its members.
 */
#pragma once
// The cloud drive's answer to a removal.
#include "platform/json/ordered_json_object.h"

#include <QJsonObject>
#include <QString>
#include <optional>

struct DeleteEntity {
    std::optional<QString> drive_id;
    std::optional<QString> file_id;
    std::optional<QString> async_task_id;

    static DeleteEntity fromJson(const QJsonObject& json);
    platform::json::OrderedJsonObject toJson() const;
};
