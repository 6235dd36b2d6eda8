#pragma once
// The server's account, pet, daily-task and update-check endpoints. Each call builds its
// parameters, names the record that "data" becomes, chooses overlay and toast, and sends through
// the request facade; the callback gets the envelope (never for a cancelled request, never after
// its context is gone). Passwords arrive here already as their lower-case hex MD5.
#include "app/network/entity/get_tarro_ranking_entity.h"
#include "app/pages/com_service/name_helper/entity/check_update_result.h"
#include "app/pages/com_service/name_helper/entity/tarro_level_result.h"
#include "app/pages/function_setting/login/entity/email_login_entity.h"
#include "app/pages/function_setting/login/entity/wx_auth_login_entity.h"
#include "lumenkit/network/response.h"
#include "platform/http/cancel_token.h"

#include <QJsonValue>
#include <QList>
#include <functional>

class QObject;

class UserApi {
public:
    template <class T>
    using Callback = std::function<void(const ApiResponse<T>&)>;
    // Endpoints whose callers read only code and msg keep "data" as it came.
    using RawCallback = Callback<QJsonValue>;

    static void emailLogin(const QString& email, const QString& pwd, QObject* context,
                           Callback<WxAuthLoginEntity> callback);
    // Polled by the QR login: the overlay at every poll, never a toast.
    static void scanAuthLogin(const QString& scanCode, QObject* context, Callback<WxAuthLoginEntity> callback);
    static void registerUser(const QString& email, const QString& pwd, const QString& verifyCode,
                             const QString& nickName, QObject* context, Callback<EmailLoginEntity> callback);
    static void sendVerifyCode(const QString& email, QObject* context, RawCallback callback);
    static void resetPwd(const QString& email, const QString& pwd, const QString& verifyCode, QObject* context,
                         Callback<EmailLoginEntity> callback);
    static void updateNickname(const QString& userId, const QString& nickName, QObject* context,
                               RawCallback callback);
    static void unregisterAccount(const QString& userId, QObject* context, RawCallback callback);
    // By hand: overlay and toast; at start-up neither (the caller passes byHand as showLoading).
    static void checkUpdate(bool byHand, qint64 versionCode, QObject* context, Callback<CheckUpdateResult> callback,
                            bool showLoading);
    static void getTarroLevel(const QString& userId, const QString& deviceId, QObject* context,
                              Callback<TarroLevelResult> callback, platform::http::CancelTokenPtr cancelToken = {},
                              bool showLoading = true);
    static void getTarroLevelTop50(QObject* context, Callback<QList<GetTarroRankingEntity>> callback);
    static void signGet(const QString& userId, const QString& deviceId, QObject* context, RawCallback callback);
    static void eatTarroFood(QObject* context, RawCallback callback, qint64 qty);
    // Leaving dark-room mode by hand costs two portions of food.
    static void decTarroFood(QObject* context, RawCallback callback);
    // Claims daily task 1 to 5 (the server's finishTask1 … finishTask5). The tasks page passes its
    // token with overlay and toast; the automatic claim after a save switches both off.
    static void finishTask(int task, QObject* context, RawCallback callback, platform::http::CancelTokenPtr cancelToken,
                           bool showErrorMsg = true, bool showLoading = true);
};
