#pragma once
// One sensitive word of the server's cloud list, checked by the chapter editor beside the
// user's own words.
#include "platform/core/result.h"

#include "platform/json/ordered_json_object.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

struct MinGanWordWriterEntity {
    std::optional<QString> id;
    std::optional<QString> name; // the word as Base64 of its UTF-8 bytes
    std::optional<QString> sortIndex;
    std::optional<qint64> createTimeMills; // ms since the epoch
    std::optional<QString> createTime;

    static MinGanWordWriterEntity fromJson(const QJsonObject& json);
    // A JSON list whose every element is an object; fails otherwise.
    static platform::Result<QList<MinGanWordWriterEntity>> fromJsonList(const QJsonValue& json);
    platform::json::OrderedJsonObject toJson() const;
    // The word that "name" holds as Base64 of its UTF-8 bytes; the empty text without a name, none
    // when the name is not strict Base64 of valid UTF-8 (a check skips that word).
    std::optional<QString> getMindGanWord() const;
};
