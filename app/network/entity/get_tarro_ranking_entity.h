#pragma once
// One row of the Tarro ranking.
#include "platform/core/result.h"

#include "platform/json/ordered_json_object.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

struct GetTarroRankingEntity {
    std::optional<QString> avatar;
    std::optional<QString> nickname;
    std::optional<qint64> tarroFood;
    std::optional<qint64> tarroLevel;
    std::optional<qint64> registerDay;
    std::optional<qint64> isMe; // 1 on the requesting user's row
    std::optional<qint64> sortIndex;

    static GetTarroRankingEntity fromJson(const QJsonObject& json);
    // A JSON list whose every element is an object; fails otherwise.
    static platform::Result<QList<GetTarroRankingEntity>> fromJsonList(const QJsonValue& json);
    platform::json::OrderedJsonObject toJson() const;
};
