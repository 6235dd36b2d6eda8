/*
 * Maps account, pet, daily-task and update operations to relative server paths and sends them
 * through Api::getAsync for the three reads (checkUpdate, getTarroLevel, getTarroLevelTop50) and
 * Api::postAsync for the others. Answers become records through entity_json::object or a list
 * parser, or stay plain JSON through entity_json::raw. Calls that take no user id but act for the
 * signed-in user fill it in with selfParams, so the account must be current when they run. No
 * state is held between calls.
 */
#include "app/network/api/user_api.h"

#include "app/network/api.h"
#include "app/network/entity/entity_json.h"
#include "app/utils/account_util.h"

namespace user_api {

// Every POST of this class shows the overlay at once and the error toast.
constexpr Api::Options kPostOptions{.showLoading = true, .showErrorMsg = true, .showLoadingDelay = 0};

// The signed-in user and this device, read by the calls that name no user themselves.
QVariantMap selfParams()
{
    // Read afresh at each call and returned as a new map, so a change of account takes effect with
    // the next request and callers may add their own entries.
    return {{QStringLiteral("userId"), AccountUtils::getUserId()},
            {QStringLiteral("deviceId"), AccountUtils::getDeviceId()}};
}

QString path(const char* service, const char* operation)
{
    // For example, path("upgrade", "checkUpdate") gives "v1/upgrade/checkUpdate", without a
    // leading slash. The names are read as Latin-1, so they should stay plain ASCII.
    return QStringLiteral("v1/") + QLatin1String(service) + QLatin1Char('/') + QLatin1String(operation);
}

} // namespace user_api

using user_api::kPostOptions;
using user_api::path;

void UserApi::emailLogin(const QString& email, const QString& pwd, QObject* context,
                         Callback<WxAuthLoginEntity> callback)
{
    // pwd is forwarded untouched here, in registerUser and in resetPwd, so hashing has to be done
    // before the call.
    Api::postAsync<WxAuthLoginEntity>(path("vipUserWriter", "emailLogin"), {},
                                      {{QStringLiteral("email"), email}, {QStringLiteral("pwd"), pwd}},
                                      entity_json::object<WxAuthLoginEntity>, kPostOptions, context,
                                      std::move(callback));
}

void UserApi::scanAuthLogin(const QString& scanCode, QObject* context, Callback<WxAuthLoginEntity> callback)
{
    // The options are written out instead of using kPostOptions, because a polled call would
    // repeat the error toast with each failed answer.
    Api::postAsync<WxAuthLoginEntity>(path("vipUserWriter", "scanAuthLogin"), {},
                                      {{QStringLiteral("scanCode"), scanCode}},
                                      entity_json::object<WxAuthLoginEntity>,
                                      {.showLoading = true, .showErrorMsg = false, .showLoadingDelay = 0}, context,
                                      std::move(callback));
}

void UserApi::registerUser(const QString& email, const QString& pwd, const QString& verifyCode,
                           const QString& nickName, QObject* context, Callback<EmailLoginEntity> callback)
{
    // The result is an EmailLoginEntity, whereas emailLogin yields a WxAuthLoginEntity. The
    // template argument, the parser and the callback have to name the same record when one of them
    // changes.
    Api::postAsync<EmailLoginEntity>(path("vipUserWriter", "registerUser"), {},
                                     {{QStringLiteral("email"), email},
                                      {QStringLiteral("pwd"), pwd},
                                      {QStringLiteral("verifyCode"), verifyCode},
                                      {QStringLiteral("nickName"), nickName}},
                                     entity_json::object<EmailLoginEntity>, kPostOptions, context, std::move(callback));
}

void UserApi::sendVerifyCode(const QString& email, QObject* context, RawCallback callback)
{
    // This operation belongs to the verifyCodeWriter service, not to vipUserWriter like the other
    // account calls.
    Api::postAsync<QJsonValue>(path("verifyCodeWriter", "sendVerifyCode"), {}, {{QStringLiteral("email"), email}},
                               entity_json::raw, kPostOptions, context, std::move(callback));
}

void UserApi::resetPwd(const QString& email, const QString& pwd, const QString& verifyCode, QObject* context,
                       Callback<EmailLoginEntity> callback)
{
    // The account is named by its email and the verification code; no user id is sent, so the
    // request does not depend on a signed-in user.
    Api::postAsync<EmailLoginEntity>(path("vipUserWriter", "resetPwd"), {},
                                     {{QStringLiteral("email"), email},
                                      {QStringLiteral("pwd"), pwd},
                                      {QStringLiteral("verifyCode"), verifyCode}},
                                     entity_json::object<EmailLoginEntity>, kPostOptions, context, std::move(callback));
}

void UserApi::updateNickname(const QString& userId, const QString& nickName, QObject* context, RawCallback callback)
{
    // Only the request is sent. A nickname held elsewhere in the program is not changed here, so
    // the callback has to see to that.
    Api::postAsync<QJsonValue>(path("vipUserWriter", "updateNickname"), {},
                               {{QStringLiteral("userId"), userId}, {QStringLiteral("nickName"), nickName}},
                               entity_json::raw, kPostOptions, context, std::move(callback));
}

void UserApi::unregisterAccount(const QString& userId, QObject* context, RawCallback callback)
{
    // Stored login data is left alone; whatever should follow a successful answer belongs in the
    // callback.
    Api::postAsync<QJsonValue>(path("vipUserWriter", "unregisterAccount"), {}, {{QStringLiteral("userId"), userId}},
                               entity_json::raw, kPostOptions, context, std::move(callback));
}

void UserApi::checkUpdate(bool byHand, qint64 versionCode, QObject* context, Callback<CheckUpdateResult> callback,
                          bool showLoading)
{
    // byHand decides two things, the parameter sent to the server and whether an error toast
    // appears, while showLoading controls the overlay on its own. With both false the check stays
    // silent; with byHand true and showLoading false, a failure would still be shown.
    Api::getAsync<CheckUpdateResult>(path("upgrade", "checkUpdate"), {}, entity_json::object<CheckUpdateResult>,
                                     {{QStringLiteral("appType"), QStringLiteral("PennovaWin")},
                                      {QStringLiteral("byHand"), byHand ? QStringLiteral("true") : QStringLiteral("false")},
                                      {QStringLiteral("versionCode"), QString::number(versionCode)},
                                      {QStringLiteral("deviceBrand"), QStringLiteral("Windows")}},
                                     {.showLoading = showLoading, .showErrorMsg = byHand, .showLoadingDelay = 0}, context,
                                     std::move(callback));
}

void UserApi::getTarroLevel(const QString& userId, const QString& deviceId, QObject* context,
                            Callback<TarroLevelResult> callback, platform::http::CancelTokenPtr cancelToken,
                            bool showLoading)
{
    // showLoading switches off the overlay only; the error toast stays on in either case. The
    // token is moved on to the facade, and the default empty one makes a request that cannot be
    // cancelled.
    Api::getAsync<TarroLevelResult>(path("vipUserWriter", "getTarroLevel"), std::move(cancelToken),
                                    entity_json::object<TarroLevelResult>,
                                    {{QStringLiteral("userId"), userId}, {QStringLiteral("deviceId"), deviceId}},
                                    {.showLoading = showLoading, .showErrorMsg = true, .showLoadingDelay = 0}, context,
                                    std::move(callback));
}

void UserApi::getTarroLevelTop50(QObject* context, Callback<QList<GetTarroRankingEntity>> callback)
{
    // The answer is a list, so it needs the entity's own fromJsonList in place of
    // entity_json::object. User and device come from selfParams.
    Api::getAsync<QList<GetTarroRankingEntity>>(path("vipUserWriter", "getTarroLevelTop50"), {},
                                                GetTarroRankingEntity::fromJsonList, user_api::selfParams(),
                                                {.showLoading = true, .showErrorMsg = true, .showLoadingDelay = 0},
                                                context, std::move(callback));
}

void UserApi::signGet(const QString& userId, const QString& deviceId, QObject* context, RawCallback callback)
{
    // Unlike the food and task calls below, this one takes user and device from the caller and
    // does not look at the signed-in account.
    Api::postAsync<QJsonValue>(path("vipUserWriter", "signGet"), {},
                               {{QStringLiteral("userId"), userId}, {QStringLiteral("deviceId"), deviceId}},
                               entity_json::raw, kPostOptions, context, std::move(callback));
}

void UserApi::eatTarroFood(QObject* context, RawCallback callback, qint64 qty)
{
    QVariantMap params = user_api::selfParams();
    // The quantity is added to the common user and device values as decimal text, so 3 becomes
    // "3". It goes out as given; choosing the amount is up to the caller.
    params.insert(QStringLiteral("qty"), QString::number(qty));
    Api::postAsync<QJsonValue>(path("vipUserWriter", "eatTarroFood"), {}, params, entity_json::raw, kPostOptions,
                               context, std::move(callback));
}

void UserApi::decTarroFood(QObject* context, RawCallback callback)
{
    QVariantMap params = user_api::selfParams();
    // The price is fixed here, so callers cannot vary it. It is sent as a positive 2 to an
    // endpoint of its own, not as a negative quantity to eatTarroFood.
    params.insert(QStringLiteral("qty"), QStringLiteral("2"));
    Api::postAsync<QJsonValue>(path("vipUserWriter", "decTarroFood"), {}, params, entity_json::raw, kPostOptions,
                               context, std::move(callback));
}

void UserApi::finishTask(int task, QObject* context, RawCallback callback, platform::http::CancelTokenPtr cancelToken,
                         bool showErrorMsg, bool showLoading)
{
    // A precondition for callers: Q_ASSERT is compiled out of release builds, so the number has to
    // be right before the call.
    Q_ASSERT(task >= 1 && task <= 5);
    // The task number is part of the operation's name and not a parameter: task 3 posts to
    // "v1/vipUserWriter/finishTask3". path() takes fixed character strings, so the address is put
    // together here.
    Api::postAsync<QJsonValue>(QStringLiteral("v1/vipUserWriter/finishTask") + QString::number(task),
                               std::move(cancelToken), user_api::selfParams(), entity_json::raw,
                               {.showLoading = showLoading, .showErrorMsg = showErrorMsg, .showLoadingDelay = 0},
                               context, std::move(callback));
}
