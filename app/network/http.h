#pragma once
// The application's client of its own server. Every request carries the common parameters
// ("userId" while one is stored, "language", "platform", "deviceId"); whatever comes back – an
// answer, an unreadable body, a transport failure – becomes one envelope ApiResponse with a text
// `code`, a message for the user and a typed `data`. Callers never see a transport failure, only
// the envelope with code "0"; a cancellation through the caller's token is the one failure that
// reaches them (a failed Result).
//
// The callback runs on the UI thread, later, never inside the call. Only method, path and status
// are logged, never parameters or bodies. The server base address is a setting ending in
// "/Orvex/"; request paths ("v1/upgrade/checkUpdate") are appended to it unchanged.
//
// Named network::Http beside the widget library's own file client.
#include "lumenkit/network/response.h"
#include "platform/core/result.h"
#include "platform/http/http_client.h"

#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>

namespace network {

// What one request came to before its "data" is read: the answer's JSON object, an envelope the
// pipeline made itself (code "0" with `msg`), or a cancellation (`msg` holds the reason).
struct ServerAnswer {
    enum class Kind { Object, Failed, Cancelled };
    Kind kind = Kind::Failed;
    QJsonObject object;
    QString msg;
};

// An envelope, or the cancellation that stopped the request.
template <class T>
using ApiResult = platform::Result<ApiResponse<T>>;

class Http {
public:
    static constexpr int kConnectTimeoutMs = 10000;
    static constexpr int kReceiveTimeoutMs = 15000;

    static QUrl baseUrl();
    static void setBaseUrl(const QUrl& url);

    // The transport: made at first use, answers of every status come back to the pipeline.
    static platform::http::Client& client();

    // The common parameters of the next request.
    static QVariantMap globalParams();

    // GET with the parameters as query.
    template <class T, class Reader>
    static void get(const QString& path, platform::http::CancelTokenPtr token, Reader fromJson,
                    const QVariantMap& params, std::function<void(ApiResult<T>)> done)
    {
        request(path, "GET", {}, params, std::move(token),
                [path, fromJson = std::move(fromJson), done = std::move(done)](const ServerAnswer& answer) mutable {
                    done(envelope<T>(answer, fromJson, path));
                });
    }

    // POST with the parameters as a form-encoded body.
    template <class T, class Reader>
    static void post(const QString& path, platform::http::CancelTokenPtr token, const QVariantMap& params,
                     Reader fromJson, const platform::http::Headers& headers,
                     std::function<void(ApiResult<T>)> done)
    {
        request(path, "POST", headers, params, std::move(token),
                [path, fromJson = std::move(fromJson), done = std::move(done)](const ServerAnswer& answer) mutable {
                    done(envelope<T>(answer, fromJson, path));
                });
    }

    // Sends one request; GET puts the parameters in the query, any other method in a form body.
    static void request(const QString& path, const QByteArray& method, const platform::http::Headers& headers,
                        const QVariantMap& params, platform::http::CancelTokenPtr token,
                        std::function<void(const ServerAnswer&)> done);

    // The envelope of an answer: the server's code and msg, and `data` read by fromJson; a reader
    // that refuses the "data" value gives code "0" and "服务器请求异常".
    template <class T, class Reader>
    static ApiResult<T> envelope(const ServerAnswer& answer, Reader& fromJson, const QString& path)
    {
        switch (answer.kind) {
        case ServerAnswer::Kind::Cancelled:
            return platform::Error{answer.msg};
        case ServerAnswer::Kind::Failed:
            return failed<T>(answer.msg);
        case ServerAnswer::Kind::Object:
            break;
        }
        auto read = ApiResponse<T>::fromJson(answer.object, fromJson);
        if (!read.ok()) {
            logUnreadableData(path);
            return failed<T>(unreadableMsg());
        }
        return std::move(read).value();
    }

    template <class T>
    static ApiResponse<T> failed(const QString& msg)
    {
        ApiResponse<T> response;
        response.code = QStringLiteral("0");
        response.msg = msg;
        return response;
    }

    // The text for an answer status other than 200 and 202.
    static QString mapHttpError(int status);
    // The text for a transport failure.
    static QString mapTransportErrorMsg(platform::http::HttpError::Kind kind);
    // The body as a JSON object; none when it is no JSON or JSON of another shape.
    static std::optional<QJsonObject> mapResponseData(const QByteArray& body);
    // "服务器请求异常"
    static QString unreadableMsg();

private:
    static void logUnreadableData(const QString& path);
};

} // namespace network
