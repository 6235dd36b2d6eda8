/*
 * Sends requests to the application's server and reduces whatever comes back to one ServerAnswer,
 * from which the templates in the header build the typed envelope. request() fills in address and
 * parameters, an interceptor on the shared client merges the common parameters and builds the form
 * body, and the reply handler sorts the outcome into cancelled, failed or object. The base address
 * and the client are process-wide statics, and the base address, body parser and error texts also
 * serve RawHttp.
 */
#include "app/network/http.h"

#include "app/utils/account_util.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonParseError>

namespace network {

namespace server_http {

const QString kFormFields = QStringLiteral("formFields");

// Returns a reference to the one stored address, so setBaseUrl assigns through it; requests read
// it when they are built, and one already sent keeps the old address.
QUrl& baseUrlSetting()
{
    static QUrl url(QStringLiteral("https://api.pennova.app/Orvex/"));
    return url;
}

// Adds the common parameters to every request before it goes out: to the query of a GET, to the
// form body of any other method (a body that is not a parameter map is left alone). A common
// parameter replaces an entry of the same name, so "userId" and "deviceId" are always these.
class GlobalParamsStage : public platform::http::Interceptor {
public:
    std::optional<platform::http::HttpError> onRequest(platform::http::Request& request) override
    {
        // Fetched per request rather than once, so a sign-in or sign-out shows in the next
        // request.
        const QVariantMap common = Http::globalParams();
        if (request.method == "GET") {
            request.query.insert(common);
            return std::nullopt;
        }
        if (!request.body.isEmpty() || !request.bodyFile.isEmpty())
            return std::nullopt;
        // A request without parameters gives an empty map here and still sends the common ones as
        // its form body.
        QVariantMap fields = request.extra.value(kFormFields).toMap();
        fields.insert(common);
        request.setFormBody(fields);
        return std::nullopt;
    }
};

} // namespace server_http

QUrl Http::baseUrl()
{
    return server_http::baseUrlSetting();
}

void Http::setBaseUrl(const QUrl& url)
{
    server_http::baseUrlSetting() = url;
}

platform::http::Client& Http::client()
{
    // Runs once, at the first call; the client is parented to the application object, which
    // therefore has to exist by then.
    static platform::http::Client* transport = [] {
        platform::http::Options options;
        options.connectTimeoutMs = kConnectTimeoutMs;
        options.receiveTimeoutMs = kReceiveTimeoutMs;
        // With this set a 404 arrives as an ok outcome with its status, and request() picks the
        // text through mapHttpError instead of treating it as a transport failure.
        options.acceptAnyStatus = true;
        auto* c = new platform::http::Client(options, qApp);
        c->addInterceptor(std::make_shared<server_http::GlobalParamsStage>());
        return c;
    }();
    return *transport;
}

QVariantMap Http::globalParams()
{
    QVariantMap params;
    // Present whenever an id is stored, also the empty one; absent when signed out.
    if (const QString userId = AccountUtils::getUserId(); !userId.isNull())
        params.insert(QStringLiteral("userId"), userId);
    params.insert(QStringLiteral("language"), QStringLiteral("ch"));
    params.insert(QStringLiteral("platform"), QStringLiteral("iOS"));
    params.insert(QStringLiteral("deviceId"), AccountUtils::cachedDeviceId());
    return params;
}

void Http::request(const QString& path, const QByteArray& method, const platform::http::Headers& headers,
                   const QVariantMap& params, platform::http::CancelTokenPtr token,
                   std::function<void(const ServerAnswer&)> done)
{
    platform::http::Request request;
    request.method = method;
    request.path = baseUrl().toString() + path;
    request.headers = headers;
    // For other methods the parameters only wait in extra; GlobalParamsStage merges them with the
    // common ones and encodes the body, so without that interceptor they would not be sent.
    if (method == "GET")
        request.query = params;
    else
        request.extra.insert(server_http::kFormFields, params);
    request.cancelToken = std::move(token);

    client().send(std::move(request), &client(), [path, method, done = std::move(done)](const platform::http::Outcome& outcome) {
        // Starts as Failed, so the error branches below only need to fill in msg.
        ServerAnswer answer;
        if (!outcome.ok()) {
            const auto& error = outcome.error;
            if (error.isCancel()) {
                answer.kind = ServerAnswer::Kind::Cancelled;
                answer.msg = error.message;
            } else {
                qDebug().noquote() << "server:" << method << path << "failed:" << int(error.kind);
                answer.msg = mapTransportErrorMsg(error.kind);
            }
            done(answer);
            return;
        }
        const int status = outcome.response->status;
        // Only these two statuses get their body read; a 204, for example, ends as a failure whose
        // text names 204.
        if (status != 200 && status != 202) {
            answer.msg = mapHttpError(status);
        } else if (auto object = mapResponseData(outcome.response->body)) {
            answer.kind = ServerAnswer::Kind::Object;
            answer.object = std::move(*object);
        } else {
            qDebug().noquote() << "server:" << method << path << "answered" << status << "with a body that is no JSON object";
            answer.msg = unreadableMsg();
        }
        done(answer);
    });
}

QString Http::mapHttpError(int status)
{
    switch (status) {
    case 400: return QStringLiteral("请求语法错误");
    case 401: return QStringLiteral("未授权，请登录");
    case 403: return QStringLiteral("拒绝访问");
    case 404: return QStringLiteral("请求出错");
    case 408: return QStringLiteral("请求超时");
    case 500: return QStringLiteral("服务器异常");
    case 501: return QStringLiteral("服务未实现");
    case 502: return QStringLiteral("网关错误");
    case 503: return QStringLiteral("服务不可用");
    case 504: return QStringLiteral("网关超时");
    case 505: return QStringLiteral("HTTP版本不受支持");
    default: return QStringLiteral("请求失败，错误码：") + QString::number(status);
    }
}

QString Http::mapTransportErrorMsg(platform::http::HttpError::Kind kind)
{
    using Kind = platform::http::HttpError::Kind;
    switch (kind) {
    case Kind::ConnectTimeout: return QStringLiteral("网络连接超时，请检查网络设置");
    case Kind::ReceiveTimeout: return QStringLiteral("服务器响应超时，请稍后重试");
    default: return unreadableMsg();
    }
}

std::optional<QJsonObject> Http::mapResponseData(const QByteArray& body)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    // Valid JSON is not enough: a body of [1] parses without error but is refused because it is an
    // array.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

QString Http::unreadableMsg()
{
    return QStringLiteral("服务器请求异常");
}

void Http::logUnreadableData(const QString& path)
{
    qDebug().noquote() << "server:" << path << "answered with a \"data\" value of an unexpected shape";
}

} // namespace network
