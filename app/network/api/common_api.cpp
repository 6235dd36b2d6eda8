/*
 * Turns three lookups into GET requests of the application's server: a relative path, query values
 * written as text, the parser for the answer and the display options all go to Api::getAsync.
 * Nothing is kept between calls; the device id and the notice's last close time are read again for
 * each banner request.
 */
#include "app/network/api/common_api.h"

#include "app/network/api.h"
#include "app/network/entity/entity_json.h"
#include "app/utils/account_util.h"
#include "lumenkit/utils/rv_sp_util.h"

void CommonApi::getDicByType(const QString& dicType, bool isNight, QObject* context,
                             Callback<QList<GetDicByTypeEntity>> callback, platform::http::CancelTokenPtr cancelToken)
{
    // The flag travels as the word "true" or "false", since query values are text. The empty
    // options leave the facade's defaults in force, and an omitted token arrives here empty.
    Api::getAsync<QList<GetDicByTypeEntity>>(
        QStringLiteral("v1/dic/getDicByType"), std::move(cancelToken), GetDicByTypeEntity::fromJsonList,
        {{QStringLiteral("dicType"), dicType}, {QStringLiteral("isNight"), isNight ? QStringLiteral("true") : QStringLiteral("false")}},
        {}, context, std::move(callback));
}

void CommonApi::getAllMinGanWordWriter(const QString& userId, const QString& deviceId, qint64 appVersionCode,
                                       QObject* context, Callback<QList<MinGanWordWriterEntity>> callback)
{
    // The version code goes out in decimal, so 120 becomes "120". No token is passed on, so a
    // caller has no means to cancel this request.
    Api::getAsync<QList<MinGanWordWriterEntity>>(QStringLiteral("v1/minGanWord/getAllMinGanWordWriter"), {},
                                                 MinGanWordWriterEntity::fromJsonList,
                                                 {{QStringLiteral("userId"), userId},
                                                  {QStringLiteral("deviceId"), deviceId},
                                                  {QStringLiteral("appType"), QStringLiteral("Pennova")},
                                                  {QStringLiteral("appVersionCode"), QString::number(appVersionCode)}},
                                                 {}, context, std::move(callback));
}

void CommonApi::getBannerNotice(QObject* context, Callback<BannerNoticeEntity> callback)
{
    // The stored close time is sent along, with 0 as the fallback of the lookup. Both display
    // flags are switched off here because the facade's defaults would apply otherwise.
    Api::getAsync<BannerNoticeEntity>(QStringLiteral("v1/bannerNotice/getBannerNotice"), {},
                                      entity_json::object<BannerNoticeEntity>,
                                      {{QStringLiteral("deviceId"), AccountUtils::getDeviceId()},
                                       {QStringLiteral("deviceModel"), QStringLiteral("Windows")},
                                       {QStringLiteral("deviceBrand"), QStringLiteral("Windows")},
                                       {QStringLiteral("appType"), QStringLiteral("PennovaPC")},
                                       {QStringLiteral("lastCloseDate"), QString::number(RvSpUtil::getInt(kLastNoticeCloseTime, 0))}},
                                      {.showLoading = false, .showErrorMsg = false}, context, std::move(callback));
}
