/*
 * Sends the cloud drive's requests and the related sign-in requests to the application's own
 * server. Most drive calls build a JSON body and pass through drivePost(), which lets
 * postWithRetry() wait out status 429 and then hands over an ApiResponse with code "1" for success
 * or "0" for failure. Uploading a file and polling the QR status bypass that path and are not
 * repeated here, while the QR code and token requests go through Api. The endpoint and the retry
 * policy are shared settings read anew for each attempt, so a change also reaches a request that
 * is waiting to be retried.
 */
#include "app/network/api/aliyun_api.h"

#include "app/network/api.h"
#include "app/network/api_feedback.h"
#include "app/network/entity/entity_json.h"
#include "app/utils/account_util.h"
#include "app/utils/tools_util.h"
#include "lumenkit/network/http.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace aliyun_api {

// Returned by reference so that setEndpoint() writes the same string endpoint() reads.
QString& endpointSetting()
{
    static QString address = AliYunApi::kDefaultEndpoint;
    return address;
}

// What a drive POST does with an answer of status 200 whose body is no JSON object.
enum class Unreadable {
    Quiet,          // fails with the common text
    ToastUnreadable,// toast and fail with "数据异常，请重试"
    ToastFailed,    // toast "请求异常，请检查网络" and fail
};

template <class T>
ApiResponse<T> failure(const QString& msg)
{
    ApiResponse<T> response;
    response.code = QStringLiteral("0");
    response.msg = msg;
    return response;
}

// Returns the wait the drive asks for, which the caller treats as milliseconds, or 0 for no usable
// wait. "1500" gives 1500; "1.5", other text, zero and negative numbers give 0.
qint64 retryAfterOf(const RawResponse& response)
{
    bool ok = false;
    const qint64 value = response.header("x-retry-after").trimmed().toLongLong(&ok);
    return ok && value > 0 ? value : 0;
}

// Sends one drive POST and waits out answers of status 429; `done` gets the final result (a
// failure of the transport, whose toast RawHttp has shown, or an answer). Runs on no caller's
// context: the caller checks its own.
void postWithRetry(const QString& path, const QVariantMap& body, const QString& accessToken, int retry,
                   std::function<void(platform::Result<RawResponse>)> done)
{
    // The token is sent exactly as given, with no scheme word put in front.
    const platform::http::Headers headers{{"Content-Type", "application/json;charset=UTF-8"},
                                          {"Authorization", accessToken.toUtf8()}};
    // The lambda copies path, body and token by value. They are references to the caller's
    // objects, which may be gone when the answer or a later retry comes.
    RawHttp::post(AliYunApi::endpoint() + path, body, headers, nullptr,
                  [=, done = std::move(done)](platform::Result<RawResponse> result) mutable {
                      // Everything but a 429 is final here, including transport failures and other
                      // error statuses, which are not retried.
                      if (!result.ok() || result->status != RawHttp::kTooManyRequests) {
                          done(std::move(result));
                          return;
                      }
                      const auto delay = AliYunApi::retryDelayMs(retry, retryAfterOf(*result));
                      if (!delay) {
                          qDebug().noquote() << "drive: POST" << path << "still too many requests; giving up";
                          ApiFeedback::instance().showErrorToast(AliYunApi::kTooManyRequestsMsg);
                          // drivePost() does not pass this text on: its caller gets the common
                          // failure text, and the specific reason appears only in the toast.
                          done(platform::Error{AliYunApi::kTooManyRequestsMsg});
                          return;
                      }
                      // The timer hangs on the application object and not on a screen, so a retry
                      // goes ahead even after the requesting screen has closed.
                      QTimer::singleShot(*delay, QCoreApplication::instance(),
                                         [=, done = std::move(done)]() mutable {
                                             postWithRetry(path, body, accessToken, retry + 1, std::move(done));
                                         });
                  });
}

// A drive POST whose answer becomes an ApiResponse of T.
template <class T>
void drivePost(const QString& path, const QVariantMap& body, const QString& accessToken, Unreadable unreadable,
               QObject* context, AliYunApi::Callback<T> done, std::function<void()> onEnd = {})
{
    // The guard alone cannot tell a context that was never given from one that has been destroyed.
    // With no context the callback always runs; with a destroyed one it is skipped.
    QPointer<QObject> guard(context);
    const bool bound = context != nullptr;
    postWithRetry(path, body, accessToken, 0,
                  [=, done = std::move(done), onEnd = std::move(onEnd)](platform::Result<RawResponse> result) {
                      // Runs once, after the last attempt and before the context check, so an
                      // overlay stays up through the waits and is closed even when the screen is
                      // gone.
                      if (onEnd)
                          onEnd();
                      // Starting from a failure covers each path that is not handled below: a
                      // transport error, giving up after 429, or a status other than 200. None of
                      // these shows a toast here.
                      ApiResponse<T> response = failure<T>(AliYunApi::kFailedMsg);
                      if (result.ok() && result->status == 200 && result->data) {
                          response.code = QStringLiteral("1");
                          response.msg = QStringLiteral("ok");
                          response.data = T::fromJson(*result->data);
                      } else if (result.ok() && result->status == 200) {
                          if (unreadable == Unreadable::ToastUnreadable) {
                              ApiFeedback::instance().showToast(AliYunApi::kUnreadableMsg);
                              response.msg = AliYunApi::kUnreadableMsg;
                          } else if (unreadable == Unreadable::ToastFailed) {
                              ApiFeedback::instance().showToast(AliYunApi::kFailedMsg);
                          }
                      }
                      // Comes after the toasts, so the user still sees them when the screen has
                      // gone.
                      if (bound && !guard)
                          return;
                      done(response);
                  });
}

// Gives a relative path without a leading slash: "aliYunDiskAuth" becomes
// "v1/vipUserWriter/aliYunDiskAuth".
QString serverPath(const char* operation)
{
    return QStringLiteral("v1/vipUserWriter/") + QLatin1String(operation);
}

// The QR status poll's own client: no base address, no time-outs, as the library makes it. It
// lives as long as the application object, so that its network thread is ended on the UI thread
// with the application and not by the process's exit.
class PollClientHolder : public QObject {
public:
    using QObject::QObject;
    Http http;
};

Http& pollClient()
{
    // The pointer turns null when the application object deletes the holder, so a later
    // application object in the same process gets a new client. A reference from here must not be
    // kept beyond the application's life.
    static QPointer<PollClientHolder> holder;
    if (!holder)
        holder = new PollClientHolder(QCoreApplication::instance());
    return holder->http;
}

QString errorText(const platform::http::HttpError& error)
{
    using Kind = platform::http::HttpError::Kind;
    // Cancellation is reported as text like a failure, so the QR poll's onError is called for it
    // too.
    if (error.kind == Kind::Cancelled)
        return QStringLiteral("cancelled");
    if (error.kind == Kind::BadStatus)
        return network::Http::mapHttpError(error.response.status);
    return network::Http::mapTransportErrorMsg(error.kind);
}

} // namespace aliyun_api

namespace aa = aliyun_api;

QString AliYunApi::endpoint()
{
    return aa::endpointSetting();
}

// Trailing slashes are dropped because the drive paths appended to the address begin with one:
// "host//" is stored as "host", giving "host/adrive" and not "host///adrive".
void AliYunApi::setEndpoint(const QString& address)
{
    QString trimmed = address;
    while (trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    aa::endpointSetting() = trimmed;
}

// Returned by reference so that callers can change the limits; the next 429 is judged by the new
// values.
AliYunApi::RetryPolicy& AliYunApi::retryPolicy()
{
    static RetryPolicy policy;
    return policy;
}

// Returns how long to wait before the next attempt, or nothing to give up. With an example policy
// of 3 retries, first delay 1000 and maximum 5000, retries 0, 1 and 2 wait 1000, 2000 and 4000 ms.
// If the drive asks for 2500 at retry 0, the wait is 2501; if it asks for 5000, the answer is to
// give up, as 5001 exceeds the maximum.
std::optional<int> AliYunApi::retryDelayMs(int retry, qint64 retryAfterMs)
{
    const RetryPolicy& policy = retryPolicy();
    // retry counts the repeats already made, starting at 0, so a maximum of 3 allows four requests
    // in all.
    if (retry >= policy.maxRetries)
        return std::nullopt;
    // The drive's own wait is honoured: never asked again sooner, and not at all when it asks for
    // longer than we are willing to wait.
    if (retryAfterMs > 0 && retryAfterMs + 1 > policy.maxDelayMs)
        return std::nullopt;
    // Doubles with each retry. Widening to 64 bits and stopping the shift at 20 keep it from
    // overflowing: 1000 shifted by 20 is 1048576000, and even the largest int still fits.
    const qint64 backoff = qint64(policy.firstDelayMs) << std::min(retry, 20);
    // The extra millisecond makes the wait strictly longer than the one asked for.
    const qint64 wait = std::max(backoff, retryAfterMs > 0 ? retryAfterMs + 1 : 0);
    // The cap can only shorten our own backoff, because a longer wait asked for by the drive has
    // already returned above.
    return int(std::min<qint64>(wait, policy.maxDelayMs));
}

void AliYunApi::getDriveInfo(const QString& accessToken, QObject* context, Callback<GetDriveInfoEntity> done)
{
    // Paired with the closing call passed as onEnd below, which captures nothing and so does not
    // depend on the screen. The overlay covers all retries.
    ApiFeedback::instance().showLoading(QStringLiteral("请稍后..."));
    aa::drivePost<GetDriveInfoEntity>(QStringLiteral("/adrive/v1.0/user/getDriveInfo"), {}, accessToken,
                                      aa::Unreadable::ToastUnreadable, context, std::move(done),
                                      [] { ApiFeedback::instance().closeLoading(); });
}

void AliYunApi::list(const QString& accessToken, const QString& driveId, int limit, const QString& marker,
                     const QString& parentFileId, QObject* context, Callback<ListEntity> done)
{
    // Asks for files only, newest first, at most limit per page. A null marker becomes an invalid
    // QVariant, which Qt writes to JSON as null; an empty but non-null marker is sent as an empty
    // string.
    const QVariantMap body{{QStringLiteral("drive_id"), driveId},
                           {QStringLiteral("parent_file_id"), parentFileId},
                           {QStringLiteral("limit"), limit},
                           {QStringLiteral("type"), QStringLiteral("file")},
                           {QStringLiteral("marker"), marker.isNull() ? QVariant() : QVariant(marker)},
                           {QStringLiteral("order_by"), QStringLiteral("created_at")},
                           {QStringLiteral("order_direction"), QStringLiteral("DESC")}};
    aa::drivePost<ListEntity>(QStringLiteral("/adrive/v1.0/openFile/list"), body, accessToken, aa::Unreadable::Quiet,
                              context, std::move(done));
}

void AliYunApi::create(const QString& accessToken, const QString& driveId, const QString& name,
                       const QString& parentFileId, const QString& type, QObject* context, Callback<CreateEntity> done)
{
    // The "refuse" mode asks the drive not to create a second entry under a name already taken,
    // rather than to rename the new one.
    const QVariantMap body{{QStringLiteral("drive_id"), driveId},
                           {QStringLiteral("parent_file_id"), parentFileId},
                           {QStringLiteral("name"), name},
                           {QStringLiteral("type"), type},
                           {QStringLiteral("check_name_mode"), QStringLiteral("refuse")}};
    aa::drivePost<CreateEntity>(QStringLiteral("/adrive/v1.0/openFile/create"), body, accessToken,
                                aa::Unreadable::Quiet, context, std::move(done));
}

// Sends the file's bytes straight to uploadUrl, without the endpoint or an access token. Unlike
// the JSON calls it does not repeat after a 429: it shows the toast and reports false.
void AliYunApi::putFile(const QString& filePath, platform::http::ProgressCallback onSendProgress,
                        const QString& uploadUrl, QObject* context, std::function<void(bool)> done)
{
    // The size is read before sending, so the file must not change until the upload ends.
    // QFileInfo gives 0 for a file that does not exist.
    const qint64 length = QFileInfo(filePath).size();
    QPointer<QObject> guard(context);
    const bool bound = context != nullptr;
    RawHttp::put(uploadUrl, filePath, {{"Content-Length", QByteArray::number(length)}}, std::move(onSendProgress),
                 nullptr, [guard, bound, done = std::move(done)](platform::Result<RawResponse> result) {
                     if (result.ok() && result->status == RawHttp::kTooManyRequests)
                         ApiFeedback::instance().showErrorToast(AliYunApi::kTooManyRequestsMsg);
                     if (bound && !guard)
                         return;
                     // The caller learns only success or failure; any status other than 200 counts
                     // as failure.
                     done(result.ok() && result->status == 200);
                 });
}

// The closing step of an upload, to be called once putFile() has reported true; uploadId ties it
// to the upload being finished.
void AliYunApi::complete(const QString& accessToken, const QString& driveId, const QString& fileId,
                         const QString& uploadId, QObject* context, Callback<CompleteEntity> done)
{
    const QVariantMap body{{QStringLiteral("drive_id"), driveId},
                           {QStringLiteral("file_id"), fileId},
                           {QStringLiteral("upload_id"), uploadId}};
    aa::drivePost<CompleteEntity>(QStringLiteral("/adrive/v1.0/openFile/complete"), body, accessToken,
                                  aa::Unreadable::Quiet, context, std::move(done));
}

// An unreadable answer shows a toast here, unlike in the other file calls, and still reaches done
// with code "0".
void AliYunApi::getDownloadUrl(const QString& accessToken, const QString& driveId, const QString& fileId,
                               QObject* context, Callback<GetDownloadUrlEntity> done)
{
    const QVariantMap body{{QStringLiteral("drive_id"), driveId}, {QStringLiteral("file_id"), fileId}};
    aa::drivePost<GetDownloadUrlEntity>(QStringLiteral("/adrive/v1.0/openFile/getDownloadUrl"), body, accessToken,
                                        aa::Unreadable::ToastFailed, context, std::move(done));
}

void AliYunApi::deleteFile(const QString& accessToken, const QString& driveId, const QString& fileId,
                           QObject* context, Callback<DeleteEntity> done)
{
    // The file is named by its id within the drive, not by path or name.
    const QVariantMap body{{QStringLiteral("drive_id"), driveId}, {QStringLiteral("file_id"), fileId}};
    aa::drivePost<DeleteEntity>(QStringLiteral("/adrive/v1.0/openFile/delete"), body, accessToken,
                                aa::Unreadable::Quiet, context, std::move(done));
}

// Gives access to the transport of the QR poll alone, creating the client if needed; settings made
// on it do not touch the other drive calls.
platform::http::Client& AliYunApi::qrStatusTransport()
{
    return aa::pollClient().client();
}

// Makes one status request; repeating it is up to the caller. One of onResult and onError receives
// the outcome, and no toast or overlay is shown here.
void AliYunApi::getAliDiskQrcodeStatus(std::function<void(const RawResponse&)> onResult,
                                       platform::http::CancelTokenPtr token,
                                       std::function<void(const QString&)> onError, const QString& sid,
                                       QObject* context)
{
    // The sid is percent-encoded so that it stays one path segment: "a/b" becomes "a%2Fb". The
    // full address is needed because this client has no base address.
    const QString path = endpoint() + QStringLiteral("/oauth/qrcode/") + QString::fromLatin1(QUrl::toPercentEncoding(sid))
        + QStringLiteral("/status");
    aa::pollClient().rawRequest(path, std::move(token), {}, context,
                                [onResult = std::move(onResult), onError = std::move(onError)](
                                    const platform::http::Outcome& outcome) {
                                    if (outcome.ok()) {
                                        RawResponse response;
                                        response.status = outcome.response->status;
                                        response.headers = outcome.response->headers;
                                        // The body is mapped as for the application's other
                                        // requests, so onResult gets the same RawResponse shape as
                                        // the drive calls use.
                                        response.data = network::Http::mapResponseData(outcome.response->body);
                                        onResult(response);
                                        return;
                                    }
                                    const QString text = aa::errorText(outcome.error);
                                    qDebug().noquote() << "drive: QR status failed:" << text;
                                    onError(text);
                                });
}

void AliYunApi::getAliYunDiskQrCode(Callback<AliYunDiskAuthQrCodeEntity> done, platform::http::CancelTokenPtr token,
                                    QObject* context)
{
    QVariantMap params{{QStringLiteral("appType"), QStringLiteral("Pennova")},
                       {QStringLiteral("pcDeviceId"), AccountUtils::getDeviceId()},
                       {QStringLiteral("platform"), QStringLiteral("Windows")},
                       {QStringLiteral("versionCode"), Tools::versionCode()}};
    // Only a null id is left out; an empty one would still be sent.
    if (const QString userId = AccountUtils::getUserId(); !userId.isNull())
        params.insert(QStringLiteral("userId"), userId);
    // postAsync() only logs a cancellation, so done is not called when the token is cancelled.
    Api::postAsync<AliYunDiskAuthQrCodeEntity>(aa::serverPath("getAliYunDiskAuthQrCode"), std::move(token), params,
                                               entity_json::object<AliYunDiskAuthQrCodeEntity>,
                                               {.showLoading = true, .showErrorMsg = true, .showLoadingDelay = 0},
                                               context, std::move(done));
}

void AliYunApi::aliYunDiskAuth(Callback<AliYunDiskAuthEntity> done, const QString& code, QObject* context)
{
    // A missing refresh token is left out of the form rather than sent empty.
    const QVariantMap params{{QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                             {QStringLiteral("code"), code}};
    // Uses the same server operation as aliYunDiskAuthSync(); grant_type tells the server whether
    // a code or a refresh token is being exchanged.
    Api::postAsync<AliYunDiskAuthEntity>(aa::serverPath("aliYunDiskAuth"), {}, params,
                                         entity_json::object<AliYunDiskAuthEntity>,
                                         {.showLoading = true, .showErrorMsg = true, .showLoadingDelay = 0}, context,
                                         std::move(done));
}

// Does not block despite its name: it returns at once and the answer comes through done. It uses
// post() rather than postAsync(), so done must also handle a result without an envelope. No
// overlay is shown, but a failed envelope still raises a toast.
void AliYunApi::aliYunDiskAuthSync(const QString& refreshToken, QObject* context,
                                   std::function<void(network::ApiResult<AliYunDiskAuthEntity>)> done)
{
    const QVariantMap params{{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
                             {QStringLiteral("refresh_token"), refreshToken}};
    Api::post<AliYunDiskAuthEntity>(aa::serverPath("aliYunDiskAuth"), {}, params,
                                    entity_json::object<AliYunDiskAuthEntity>,
                                    {.showLoading = false, .showErrorMsg = true, .showLoadingDelay = 0}, context,
                                    std::move(done));
}
