/*
 * Sends POST and PUT requests with the caller's headers and turns each outcome into a RawResponse
 * or an error text. post() and put() build the request, send() hands it to a shared client whose
 * interceptor strips null query entries, and the reply handler decodes the body or shows a toast
 * before it calls done. Base address, body decoding and error texts come from network::Http, so a
 * changed base address applies here too.
 */
#include "app/network/raw_http.h"

#include "app/network/api_feedback.h"
#include "app/network/http.h"

#include <QDebug>
#include <QJsonDocument>
#include <QPointer>

namespace raw_http {

// Drops query entries (for every method) and body-map entries whose value is null; adds nothing.
class GlobalParamInterceptor : public platform::http::Interceptor {
public:
    std::optional<platform::http::HttpError> onRequest(platform::http::Request& request) override
    {
        request.query = RawHttp::withoutNulls(request.query);
        return std::nullopt;
    }
};

// Picks the encoding from the Content-Type already on the request, so the headers must be set
// before this call. With none given, the body goes out as JSON and the header is added; any other
// non-form type is kept while the body is still JSON.
QByteArray encodeBody(const QVariantMap& body, platform::http::Request& request)
{
    const QVariantMap fields = RawHttp::withoutNulls(body);
    if (request.header("Content-Type").contains("x-www-form-urlencoded")) {
        request.setFormBody(fields);
        return request.body;
    }
    if (request.header("Content-Type").isEmpty())
        request.setHeader("Content-Type", "application/json");
    return QJsonDocument(QJsonObject::fromVariantMap(fields)).toJson(QJsonDocument::Compact);
}

} // namespace raw_http

QByteArray RawResponse::header(const QByteArray& name) const
{
    // The first match wins when a header occurs more than once.
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

platform::http::Client& RawHttp::client()
{
    static platform::http::Client* transport = [] {
        platform::http::Options options;
        options.connectTimeoutMs = kConnectTimeoutMs;
        options.receiveTimeoutMs = kReceiveTimeoutMs;
        auto* c = new platform::http::Client(options, qApp);
        c->addInterceptor(std::make_shared<raw_http::GlobalParamInterceptor>());
        return c;
    }();
    return *transport;
}

QString RawHttp::addressOf(const QString& pathOrUrl)
{
    if (pathOrUrl.startsWith(QLatin1String("http")))
        return pathOrUrl;
    return network::Http::baseUrl().toString() + pathOrUrl;
}

QVariantMap RawHttp::withoutNulls(const QVariantMap& map)
{
    QVariantMap kept;
    // Looks at the top level only: 0 and false stay, and a null inside a nested map stays with it.
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        if (!it.value().isNull())
            kept.insert(it.key(), it.value());
    return kept;
}

void RawHttp::post(const QString& pathOrUrl, const QVariantMap& body, const platform::http::Headers& headers,
                   QObject* context, Done done)
{
    platform::http::Request request;
    request.method = "POST";
    request.path = addressOf(pathOrUrl);
    request.headers = headers;
    request.body = raw_http::encodeBody(body, request);
    send(std::move(request), context, std::move(done));
}

void RawHttp::put(const QString& url, const QString& filePath, const platform::http::Headers& headers,
                  platform::http::ProgressCallback onSendProgress, QObject* context, Done done)
{
    platform::http::Request request;
    request.method = "PUT";
    request.path = addressOf(url);
    request.headers = headers;
    request.bodyFile = filePath;
    // The transport reports (0, 0) once the upload has ended; that says nothing about progress
    // and would throw a progress display back to zero.
    if (onSendProgress)
        request.onSendProgress = [onSendProgress = std::move(onSendProgress)](qint64 sent, qint64 total) {
            if (sent != 0 || total != 0)
                onSendProgress(sent, total);
        };
    send(std::move(request), context, std::move(done));
}

void RawHttp::send(platform::http::Request request, QObject* context, Done done)
{
    const QByteArray method = request.method;
    // Only the path part is kept for the log, since a query can carry a signature.
    const QString path = QUrl(request.path).path();
    QPointer<QObject> guard(context);
    // Remembers whether a context was given at all: the guard is null both for no context and for
    // a destroyed one, and only the second must suppress done.
    const bool bound = context != nullptr;
    // The transport answers on its own context, so the toast shows even when the caller is gone.
    client().send(std::move(request), &client(), [=, done = std::move(done)](const platform::http::Outcome& outcome) {
        platform::Result<RawResponse> result = platform::Error{QString()};
        // A 429 arrives as a BadStatus failure but takes the answer branch, so done gets its
        // status and headers; a 503 takes the other branch with a toast and an error.
        const bool tooMany = !outcome.ok() && outcome.error.kind == platform::http::HttpError::Kind::BadStatus
            && outcome.error.response.status == kTooManyRequests;
        if (outcome.ok() || tooMany) {
            const platform::http::Response& answer = outcome.ok() ? *outcome.response : outcome.error.response;
            RawResponse response;
            response.status = answer.status;
            response.headers = answer.headers;
            // An unreadable body does not fail the request; data is then none and the status still
            // tells what happened.
            response.data = network::Http::mapResponseData(answer.body);
            result = std::move(response);
        } else {
            const auto& error = outcome.error;
            const QString text = error.kind == platform::http::HttpError::Kind::BadStatus
                ? network::Http::unreadableMsg()
                : network::Http::mapTransportErrorMsg(error.kind);
            qDebug().noquote() << "drive:" << method << path << "failed:" << int(error.kind)
                               << "status" << error.response.status;
            ApiFeedback::instance().showErrorToast(text);
            result = platform::Error{text};
        }
        // Checked after the toast, and before done because the callback may use the destroyed
        // object.
        if (bound && !guard)
            return;
        done(std::move(result));
    });
}
