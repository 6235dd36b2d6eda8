#pragma once
// The cloud drive's open API (Aliyun Drive) on behalf of one signed-in drive user, and the two
// calls of the application's server that hand out the drive's tokens. No state: the caller passes
// the access token every time.
//
// Drive calls are JSON POSTs under "/adrive/v1.0/" on the endpoint (a setting; the drive's public
// open-API address unless changed), sent through RawHttp with "Authorization" exactly as stored.
// Each answers with an ApiResponse this class builds: code "1", msg "ok" and the record on
// success, code "0" and "请求异常，请检查网络" (or "数据异常，请重试") on failure. An answer of status
// 429 is waited out and asked again, with a wait that doubles from try to try and is never shorter
// than the drive's "x-retry-after" (milliseconds), a bounded number of times; then the call fails.
//
// Callbacks run later on the UI thread and never after their context object is gone; the loading
// overlay of getDriveInfo is hidden whatever became of the context. Tokens are never logged.
#include "app/network/entity/aliyun_disk_auth_entity.h"
#include "app/network/entity/aliyun_disk_auth_qr_code_entity.h"
#include "app/network/entity/complete_entity.h"
#include "app/network/entity/create_entity.h"
#include "app/network/entity/delete_entity.h"
#include "app/network/entity/get_download_url_entity.h"
#include "app/network/entity/get_drive_info_entity.h"
#include "app/network/entity/list_entity.h"
#include "app/network/http.h"
#include "app/network/raw_http.h"
#include "lumenkit/network/response.h"
#include "platform/http/cancel_token.h"

#include <QString>
#include <QUrl>
#include <functional>

class QObject;

class AliYunApi {
public:
    template <class T>
    using Callback = std::function<void(const ApiResponse<T>&)>;

    static inline const QString kDefaultEndpoint = QStringLiteral("https://openapi.alipan.com");
    static inline const QString kFailedMsg = QStringLiteral("请求异常，请检查网络");
    static inline const QString kUnreadableMsg = QStringLiteral("数据异常，请重试");
    static inline const QString kTooManyRequestsMsg = QStringLiteral("云盘请求过于频繁，请稍后重试");

    // The drive's open-API address (no trailing "/"); tests point it at a loopback fake.
    static QString endpoint();
    static void setEndpoint(const QString& address);

    // How answers of status 429 are waited out: at most maxRetries more tries, the first wait
    // firstDelayMs, doubled each time, at most maxDelayMs (a drive that asks for longer is not
    // asked again).
    struct RetryPolicy {
        int maxRetries = 4;
        int firstDelayMs = 500;
        int maxDelayMs = 30000;
    };
    static RetryPolicy& retryPolicy();
    // The wait before try `retry` (0 for the first repeat) after a 429 whose "x-retry-after" said
    // retryAfterMs (0 when absent or unreadable); none when the call should fail instead.
    static std::optional<int> retryDelayMs(int retry, qint64 retryAfterMs);

    // ---- The drive ------------------------------------------------------------------------
    // Shows the loading overlay "请稍后..." while it runs.
    static void getDriveInfo(const QString& accessToken, QObject* context, Callback<GetDriveInfoEntity> done);
    // One page of the folder's files, newest created first; a null marker asks for the first page.
    static void list(const QString& accessToken, const QString& driveId, int limit, const QString& marker,
                     const QString& parentFileId, QObject* context, Callback<ListEntity> done);
    // Creates a file or folder (type "file" or "folder"); a name already taken answers with the
    // existing entry (check_name_mode "refuse").
    static void create(const QString& accessToken, const QString& driveId, const QString& name,
                       const QString& parentFileId, const QString& type, QObject* context, Callback<CreateEntity> done);
    // PUTs the file, streamed from disk, to an upload address handed out by create, with
    // "Content-Length" as its only header of its own; true when the answer's status is 200.
    static void putFile(const QString& filePath, platform::http::ProgressCallback onSendProgress,
                        const QString& uploadUrl, QObject* context, std::function<void(bool)> done);
    static void complete(const QString& accessToken, const QString& driveId, const QString& fileId,
                         const QString& uploadId, QObject* context, Callback<CompleteEntity> done);
    static void getDownloadUrl(const QString& accessToken, const QString& driveId, const QString& fileId,
                               QObject* context, Callback<GetDownloadUrlEntity> done);
    static void deleteFile(const QString& accessToken, const QString& driveId, const QString& fileId,
                           QObject* context, Callback<DeleteEntity> done);

    // The status of a QR code (GET "/oauth/qrcode/<sid>/status"), cancellable through the token.
    // An answer of status 200..299 goes to onResult as it came; any failure goes to onError as a
    // text for the user, which contains "cancelled" for a cancellation and never the address.
    static void getAliDiskQrcodeStatus(std::function<void(const RawResponse&)> onResult,
                                       platform::http::CancelTokenPtr token,
                                       std::function<void(const QString&)> onError, const QString& sid,
                                       QObject* context);

    // The transport of the status poll (tests wait for it to settle).
    static platform::http::Client& qrStatusTransport();

    // ---- The application's server ---------------------------------------------------------
    // A QR code for the drive's authorisation: loading overlay at once, a failed answer's message
    // as a toast.
    static void getAliYunDiskQrCode(Callback<AliYunDiskAuthQrCodeEntity> done, platform::http::CancelTokenPtr token,
                                    QObject* context);
    // Exchanges an authorisation code for the drive's tokens; overlay and toast as above.
    static void aliYunDiskAuth(Callback<AliYunDiskAuthEntity> done, const QString& code, QObject* context);
    // Renews the access token with the refresh token: no overlay, a failed answer's message as a
    // toast; the result also tells a cancellation.
    static void aliYunDiskAuthSync(const QString& refreshToken, QObject* context,
                                   std::function<void(network::ApiResult<AliYunDiskAuthEntity>)> done);
};
