/*
 * Converts background pictures from and to JSON and decides which of them the editor can use.
 * Reading accepts anything: a missing key or a value of the wrong type becomes 0 or an empty
 * address. A picture that was read is therefore not yet known to be usable, and isUsable has to be
 * asked.
 */
#include "app/pages/my_book/edit_chapter/entity/online_bg_pic.h"

#include "lumenkit/utils/str_util.h"

#include <QLocale>

OnlineBgPic OnlineBgPic::fromJson(const QJsonObject& json)
{
    OnlineBgPic picture;
    picture.leftRatio = json.value(QLatin1String("leftRatio")).toDouble();
    picture.rightRadio = json.value(QLatin1String("rightRadio")).toDouble();
    picture.url = json.value(QLatin1String("url")).toString();
    return picture;
}

QList<OnlineBgPic> OnlineBgPic::fromJsonList(const QJsonArray& json)
{
    QList<OnlineBgPic> pictures;
    pictures.reserve(json.size());
    // An element that is not an object becomes a default picture instead of being dropped, so
    // positions match the array.
    for (const QJsonValue& element : json)
        pictures.append(fromJson(element.toObject()));
    return pictures;
}

platform::json::OrderedJsonObject OnlineBgPic::toJson() const
{
    platform::json::OrderedJsonObject json;
    json.insert(QStringLiteral("leftRatio"), leftRatio);
    json.insert(QStringLiteral("rightRadio"), rightRadio);
    json.insert(QStringLiteral("url"), url);
    return json;
}

QByteArray OnlineBgPic::toJsonList(const QList<OnlineBgPic>& pictures)
{
    QList<platform::json::OrderedJsonObject> objects;
    objects.reserve(pictures.size());
    for (const OnlineBgPic& picture : pictures)
        objects.append(picture.toJson());
    return platform::json::jsonArrayText(objects);
}

QString OnlineBgPic::toString() const
{
    // All three values go in with one arg call, so a "%20" in the address is not taken for a place
    // marker. The shortest form prints 0.1 as 0.1 and still reads back as the same number.
    return QStringLiteral("OnlineBgPic{leftRatio: %1, rightRadio: %2, url: %3}")
        .arg(QString::number(leftRatio, 'g', QLocale::FloatingPointShortest),
             QString::number(rightRadio, 'g', QLocale::FloatingPointShortest), url);
}

bool OnlineBgPic::isUsable() const
{
    // The tile loads the address as it stands, so white space around it (which isWebAddress
    // forgives) would leave the tile empty.
    const bool web = url == url.trimmed() && StrUtil::isWebAddress(url);
    // Shares of 0.25 and 0.25 leave half the window; 0.5 and 0.5 leave nothing and are refused.
    return web && leftRatio >= 0 && rightRadio >= 0 && leftRatio + rightRadio < 1;
}
