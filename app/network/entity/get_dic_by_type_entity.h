#pragma once
// One row of a server dictionary (online background pictures, fonts, tutorial links, user groups).
#include "platform/core/result.h"

#include "platform/json/ordered_json_object.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

struct GetDicByTypeEntity {
    std::optional<QString> id;
    std::optional<QString> dicType;
    std::optional<QString> dicName;
    std::optional<QString> dicNote;
    std::optional<QString> dicNote2;
    std::optional<QString> dicNote3;
    std::optional<QString> dicNote4;
    // Local only, not in the JSON form: the font named by dicNote lies in the font folder.
    bool isDownloaded = false;

    static GetDicByTypeEntity fromJson(const QJsonObject& json);
    // A JSON list whose every element is an object; fails otherwise.
    static platform::Result<QList<GetDicByTypeEntity>> fromJsonList(const QJsonValue& json);
    platform::json::OrderedJsonObject toJson() const;
};
