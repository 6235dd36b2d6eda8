#pragma once
// A background picture served for the chapter editor, with the shares of the window width its
// side panes take while it is shown (the picture leaves room for them). The right share's key is
// "rightRadio": the server, the cache and other devices' backups spell it so.
#include "platform/json/ordered_json_object.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

struct OnlineBgPic {
    double leftRatio = 0.0;
    double rightRadio = 0.0;
    QString url;

    static OnlineBgPic fromJson(const QJsonObject& json);
    // One picture per element, in order.
    static QList<OnlineBgPic> fromJsonList(const QJsonArray& json);
    // Keys in the order "leftRatio", "rightRadio", "url".
    platform::json::OrderedJsonObject toJson() const;
    static QByteArray toJsonList(const QList<OnlineBgPic>& pictures);
    QString toString() const;

    // Usable for the editor: an http(s) address and two shares, neither negative, that together
    // leave the writing column some of the window.
    bool isUsable() const;

    bool operator==(const OnlineBgPic&) const = default;
};
