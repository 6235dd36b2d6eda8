#pragma once
// The owner of a writing room as the writing-room server describes it.
#include "app/pages/com_service/pin_zi/entity/strict_json_reader.h"

struct Owner {
    QString userId;
    QString nickname;
    QString avatar; // an image address

    static platform::Result<Owner> fromJson(const QJsonObject& json);
    static platform::Result<Owner> read(const StrictJsonReader& json);
    QString toDebugString() const;

    bool operator==(const Owner&) const = default;
};
