/*
 * Signs in to the cloud drive by QR code. refreshCode fetches a code and starts polling; onStatus
 * polls on until the code expires or the login succeeds, and then trades the auth code for tokens.
 * finishLogin looks up the drive, creates the two folders and hands the complete login to the
 * host. _open limits fetching and polling to the dialog's life, while the steps from the token
 * exchange on run without the dialog.
 */
#include "app/pages/function_setting/data_backup/aliyun_login_controller.h"

#include "app/network/api/aliyun_api.h"
#include "app/utils/aliyun_disk_util.h"
#include "lumenkit/utils/toast_util.h"

#include <QPointer>
#include <QTimer>

namespace aliyun_login_controller {

// The steps after the drive's tokens came: the drive, then the two folders. Bound to no dialog;
// each stop is silent apart from the transport's and the server pipeline's messages.
void finishLogin(const QString& accessToken, const QString& refreshToken,
                 std::function<void(const AliYunLogin&)> onLogin)
{
    // The nested callbacks capture by copy, because this function has returned long before they
    // run.
    AliYunApi::getDriveInfo(accessToken, nullptr, [=](const ApiResponse<GetDriveInfoEntity>& drive) {
        // A failed answer, missing data and a missing id all become an empty string, so a single
        // test stops the chain.
        const QString driveId = drive.isSuccess() && drive.data ? drive.data->default_drive_id.value_or(QString())
                                                                : QString();
        if (driveId.isEmpty())
            return;
        AliYunDiskUtil::createDir(accessToken, AliYunDiskUtil::kRootFolderName, driveId, AliYunDiskUtil::kRootParentId,
                                  nullptr, [=](std::optional<QString> rootId) {
                                      if (!rootId || rootId->isEmpty())
                                          return;
                                      // The second folder waits for the first one's answer, since
                                      // it needs that id as its parent.
                                      AliYunDiskUtil::createDir(
                                          accessToken, AliYunDiskUtil::kBackupsFolderName, driveId, *rootId, nullptr,
                                          [=](std::optional<QString> backupsId) {
                                              if (!backupsId || backupsId->isEmpty())
                                                  return;
                                              // Success is announced here, after the last step, so
                                              // the host never receives a login without a drive or
                                              // backup folder id.
                                              RvToast::showNormal(QStringLiteral("授权登录成功"));
                                              onLogin({accessToken, refreshToken, driveId, *backupsId});
                                          });
                                  });
    });
}

} // namespace aliyun_login_controller

// No status yet reads as waiting, and any value other than the three named ones reads as expired.
QString AliYunLoginViewState::statusText() const
{
    if (!status || *status == kWaitLogin)
        return QStringLiteral("等待扫码");
    if (*status == kScanSuccess)
        return QStringLiteral("扫码成功");
    if (*status == kLoginSuccess)
        return QStringLiteral("登录成功");
    return QStringLiteral("二维码过期");
}

QString AliYunLoginViewState::buttonText() const
{
    // An empty address means that no code has been fetched yet, so the button offers a first one
    // instead of a refresh.
    return qrCodeUrl.isEmpty() ? QStringLiteral("点击获取二维码") : QStringLiteral("二维码已过期，点击刷新二维码");
}

AliYunLoginController::AliYunLoginController(std::function<void(const AliYunLogin&)> onLogin, QObject* parent)
    : QObject(parent),
      _onLogin(std::move(onLogin)),
      _scheduler([](int delayMs, QObject* context, std::function<void()> callback) {
          // The timer is tied to the context object, so a pending poll is dropped when the
          // controller is destroyed.
          QTimer::singleShot(delayMs, context, std::move(callback));
      })
{
}

AliYunLoginController::~AliYunLoginController()
{
    close();
}

void AliYunLoginController::refreshCode()
{
    AliYunApi::getAliYunDiskQrCode(
        [this](const ApiResponse<AliYunDiskAuthQrCodeEntity>& answer) {
            // Without a usable answer the state stays as it was, including a code already shown.
            if (!_open || !answer.isSuccess() || !answer.data)
                return;
            const QString address = answer.data->qrCodeUrl.value_or(QString());
            if (address.isEmpty())
                return;
            state.qrCodeUrl = address;
            // The sid must be stored before refreshStatus, which sends it to ask about this very
            // code.
            state.sid = answer.data->sid.value_or(QString());
            state.expired = false;
            Q_EMIT changed();
            refreshStatus();
        },
        state.qrCodeToken, this);
}

void AliYunLoginController::refreshStatus()
{
    if (!_open)
        return;
    // Bound to no context: the failure that closing the dialog causes (the cancellation) is still
    // reported once, also when the dialog's controller is already gone.
    QPointer<AliYunLoginController> self(this);
    AliYunApi::getAliDiskQrcodeStatus(
        [self](const RawResponse& answer) {
            // A status that arrives after closing is ignored, whereas the error callback captures
            // nothing and works without the controller.
            if (self && self->_open)
                self->onStatus(answer);
        },
        state.statusToken, [](const QString& error) { onStatusError(error); }, state.sid, nullptr);
}

// Decides the next step from one poll answer. Expiry ends the polling until refreshCode is called
// again, a login moves on to the token exchange, and everything else polls again.
void AliYunLoginController::onStatus(const RawResponse& answer)
{
    // Another HTTP status leaves the state untouched and simply tries again later.
    if (answer.status != 200) {
        pollLater();
        return;
    }
    if (answer.data) {
        const QJsonValue status = answer.data->value(QStringLiteral("status"));
        // A status that is not a string clears the stored one, which shows as waiting and keeps
        // the polling going.
        state.status = status.isString() ? std::optional<QString>(status.toString()) : std::nullopt;
    }
    if (state.status == AliYunLoginViewState::kQrCodeExpired) {
        state.expired = true;
    } else if (state.status == AliYunLoginViewState::kLoginSuccess) {
        const QJsonValue code = answer.data ? answer.data->value(QStringLiteral("authCode")) : QJsonValue();
        aliYunDiskAuth(code.isString() ? code.toString() : QString());
    } else {
        pollLater();
    }
    if (_open)
        Q_EMIT changed();
}

void AliYunLoginController::onStatusError(const QString& error)
{
    // Reports without scheduling another poll, so a transport error ends the polling.
    RvToast::showNormal(error.contains(QLatin1String("cancelled")) ? QStringLiteral("已取消登录") : error);
}

void AliYunLoginController::pollLater()
{
    _scheduler(kPollDelayMs, this, [this] {
        // The dialog may close during the delay while the controller still exists, hence the
        // second check.
        if (_open)
            refreshStatus();
    });
}

void AliYunLoginController::aliYunDiskAuth(const QString& authCode)
{
    // Bound to no dialog: the exchange outlives it and hands the login to the host all the same.
    auto onLogin = _onLogin;
    AliYunApi::aliYunDiskAuth(
        [onLogin](const ApiResponse<AliYunDiskAuthEntity>& answer) {
            const QString accessToken = answer.isSuccess() && answer.data ? answer.data->access_token.value_or(QString())
                                                                          : QString();
            if (accessToken.isEmpty())
                return;
            // Reading answer.data is valid here, because a non-empty access token can only have
            // come from it.
            aliyun_login_controller::finishLogin(accessToken, answer.data->refresh_token.value_or(QString()), onLogin);
        },
        authCode, nullptr);
}

void AliYunLoginController::close()
{
    if (!_open)
        return;
    // Cleared before the cancellations, so callbacks they trigger already find the dialog closed;
    // it also makes a second call, such as the destructor's, do nothing.
    _open = false;
    state.qrCodeToken->cancel(QStringLiteral("dialog closed"));
    state.statusToken->cancel(QStringLiteral("dialog closed"));
}
