/*
 * Delivers the online background pictures in two steps: the cached list first, if it can be used,
 * then the server's rows turned into pictures, cached and delivered again. Both routes drop or
 * refuse pictures that isUsable rejects, so callers receive only usable ones.
 */
#include "app/pages/my_book/edit_chapter/setting/theme_setting_online_pics.h"

#include "app/network/api/common_api.h"
#include "app/utils/theme_utils.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "platform/core/result.h"

#include <QJsonDocument>

namespace theme_setting_view {
namespace {

// A share "a:b" as a ÷ b; none without a colon or with a zero divisor.
std::optional<double> shareOf(const std::optional<QString>& text)
{
    // The colon check also guarantees that parts has a second entry below.
    if (!text || !text->contains(QLatin1Char(':')))
        return std::nullopt;
    const QStringList parts = text->split(QLatin1Char(':'));
    bool okA = false;
    bool okB = false;
    int a = parts.at(0).toInt(&okA);
    int b = parts.at(1).toInt(&okB);
    // Each side falls back by itself: "360:1920" gives 0.1875, "x:1000" gives 0.36, and a bare ":"
    // gives 0.1875 again.
    if (!okA)
        a = 360;
    if (!okB)
        b = 1920;
    if (b == 0)
        return std::nullopt;
    // Dividing as doubles matters: whole-number division would turn the usual shares below 1 into
    // 0.
    return double(a) / double(b);
}

} // namespace

QList<OnlineBgPic> onlineBgPicsFromRows(const QList<GetDicByTypeEntity>& rows)
{
    QList<OnlineBgPic> pictures;
    for (const GetDicByTypeEntity& row : rows) {
        const std::optional<double> left = shareOf(row.dicNote2);
        const std::optional<double> right = shareOf(row.dicNote3);
        // Both shares are needed to place the picture, so one bad share drops the row and the
        // others go on.
        if (!left || !right)
            continue;
        const OnlineBgPic picture{*left, *right, row.dicNote.value_or(QString())};
        if (picture.isUsable())
            pictures.append(picture);
    }
    return pictures;
}

std::optional<QList<OnlineBgPic>> cachedOnlineBgPics()
{
    const QString text = RvSpUtil::getString(kCacheOnlinePicData);
    if (text.isEmpty())
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isArray())
        return std::nullopt;
    // One bad element rejects the whole cache instead of being skipped, and the types are checked
    // before fromJson is relied on. An empty array passes and counts as a cached list without
    // pictures.
    for (const QJsonValue& element : document.array()) {
        const QJsonObject object = element.toObject();
        if (!element.isObject() || !object.value(QLatin1String("leftRatio")).isDouble()
            || !object.value(QLatin1String("rightRadio")).isDouble() || !object.value(QLatin1String("url")).isString()
            || !OnlineBgPic::fromJson(object).isUsable())
            return std::nullopt;
    }
    return OnlineBgPic::fromJsonList(document.array());
}

void getOnlineBgPic(QObject* context, OnlineBgPicCallback callback)
{
    if (const std::optional<QList<OnlineBgPic>> cached = cachedOnlineBgPics())
        callback(*cached);
    // The request goes out even after a cache hit, so a callback may run twice and must replace
    // its earlier list, not add to it.
    CommonApi::getDicByType(kOnlinePicDicType, ThemeUtils::isDarkMode(), context,
                            [callback](const ApiResponse<QList<GetDicByTypeEntity>>& response) {
                                if (!response.isSuccess())
                                    return;
                                const QList<OnlineBgPic> pictures =
                                    onlineBgPicsFromRows(response.data.value_or(QList<GetDicByTypeEntity>()));
                                // Storing comes before the callback, but its failure does not hold
                                // the callback back.
                                platform::ignoreResult(
                                    RvSpUtil::setString(kCacheOnlinePicData,
                                                        QString::fromUtf8(OnlineBgPic::toJsonList(pictures))),
                                    "the fresh list is still shown; the next panel fetches it again");
                                callback(pictures);
                            });
}

} // namespace theme_setting_view
