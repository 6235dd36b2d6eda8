#pragma once
// The Tarro pet's state: level, experience, sign-ins, food and the last claim of each daily task.
#include "platform/json/ordered_json_object.h"

#include <QJsonObject>
#include <QString>
#include <optional>

struct TarroLevelResult {
    std::optional<qint64> tarroAge;
    std::optional<qint64> tarroExperience;      // gathered within the level
    std::optional<qint64> tarroExperienceTotal; // what the level needs
    std::optional<qint64> signGetTime;          // last daily sign-in, ms since the epoch
    std::optional<qint64> signGetTimes;
    std::optional<qint64> tarroFood;
    std::optional<qint64> task1FinishTime; // ms since the epoch, each
    std::optional<qint64> task2FinishTime;
    std::optional<qint64> task3FinishTime;
    std::optional<qint64> task4FinishTime;
    std::optional<qint64> task5FinishTime;

    static TarroLevelResult fromJson(const QJsonObject& json);
    platform::json::OrderedJsonObject toJson() const;
};
