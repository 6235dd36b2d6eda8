/*
 * Declares a plain value record whose members are all optional, so a key the reply lacks stays
 * distinct from an empty text.
 */
#pragma once
// The cloud drive's answer when an upload is completed.
#include "platform/json/ordered_json_object.h"

#include <QJsonObject>
#include <QString>
#include <optional>

struct CompleteEntity {
    std::optional<QString> name;
    std::optional<qint64> size;
    std::optional<QString> drive_id;
    std::optional<QString> file_id;
    std::optional<QString> type;
    // Both times are held as text, so comparing them as times needs parsing first.
    std::optional<QString> created_at;
    std::optional<QString> updated_at;
    std::optional<QString> download_url;
    std::optional<QString> url;
    std::optional<QString> file_extension;

    static CompleteEntity fromJson(const QJsonObject& json);
    platform::json::OrderedJsonObject toJson() const;
};
