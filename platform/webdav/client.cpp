/*
 * Turns each WebDAV operation into an HTTP request and the HTTP outcome into a callback. An
 * operation first resolves its remote path against the server address; a path that is refused goes
 * through failLater and never reaches the network. The others go through send, which may count a
 * given status as success and hands real failures to describe for their wording. Listing talks to
 * the HTTP client directly, because it also needs the answer's body, which MultistatusParser
 * reads.
 */
#include "platform/webdav/client.h"

#include "platform/webdav/multistatus_parser.h"
#include "platform/webdav/remote_path.h"

#include <QPointer>

namespace platform::webdav {

namespace webdav_client_detail {

// Asks by name for the four properties that MultistatusParser reads, so a new property needs an
// entry both here and there.
const QByteArray propfindBody =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<d:propfind xmlns:d=\"DAV:\"><d:prop>"
    "<d:resourcetype/><d:getcontentlength/><d:getlastmodified/><d:creationdate/>"
    "</d:prop></d:propfind>";

// Depth "0" asks about the resource alone, as ping needs; "1" adds its direct children, as list
// needs.
http::Request propfind(const QUrl& url, const QByteArray& depth)
{
    http::Request r;
    r.method = "PROPFIND";
    r.path = url.toString(QUrl::FullyEncoded);
    r.setHeader("Depth", depth);
    r.setHeader("Content-Type", "application/xml; charset=utf-8");
    r.body = propfindBody;
    return r;
}

// The message of a failure, in words a user can act on; status and answer stay in the error.
Error describe(Error error, const QString& remotePath)
{
    using Kind = http::HttpError::Kind;
    // The root may be given as an empty path, which would leave a gap in the message.
    const QString where = remotePath.isEmpty() ? QStringLiteral("/") : remotePath;
    switch (error.kind) {
    case Kind::BadStatus: {
        const int status = error.response.status;
        switch (status) {
        case 401:
            error.message = QStringLiteral("WebDAV 账号或密码错误（HTTP 401）");
            break;
        case 403:
            error.message = QStringLiteral("没有权限访问 WebDAV 服务器上的 %1（HTTP 403）").arg(where);
            break;
        case 404:
            error.message = QStringLiteral("WebDAV 服务器上没有 %1（HTTP 404）").arg(where);
            break;
        case 412:
            error.message = QStringLiteral("WebDAV 服务器上已有同名文件（HTTP 412）");
            break;
        case 409:
            error.message = QStringLiteral("WebDAV 服务器上 %1 的上级文件夹不存在（HTTP 409）").arg(where);
            break;
        case 507:
            error.message = QStringLiteral("WebDAV 服务器空间不足（HTTP 507）");
            break;
        default:
            error.message = QStringLiteral("WebDAV 服务器返回错误（HTTP %1）").arg(status);
        }
        break;
    }
    case Kind::Transport:
        error.message = QStringLiteral("无法连接 WebDAV 服务器：") + error.message;
        break;
    case Kind::ConnectTimeout:
    case Kind::ReceiveTimeout:
        error.message = QStringLiteral("WebDAV 服务器") + error.message;
        break;
    // The message passes through as the HTTP client worded it.
    case Kind::Cancelled:
    case Kind::File:
    case Kind::Rejected:
        break;
    }
    return error;
}

} // namespace webdav_client_detail

using namespace webdav_client_detail;

Client::Client(ClientOptions options, QObject* parent)
    : QObject(parent), _options(std::move(options))
{
    http::Options o;
    o.connectTimeoutMs = _options.connectTimeoutMs;
    // With 50000 for receiving and 120000 for sending, requests get 120000; taking the shorter
    // would cut off an upload that is still allowed to stall.
    o.receiveTimeoutMs = std::max(_options.receiveTimeoutMs, _options.sendTimeoutMs);
    // Either one alone is enough for the header; with both empty none is added here. User "a" and
    // password "b" become "a:b", then "YTpi" in Base64.
    if (!_options.user.isEmpty() || !_options.password.isEmpty()) {
        const QByteArray credentials = (_options.user + u':' + _options.password).toUtf8().toBase64();
        o.headers.append({"Authorization", "Basic " + credentials});
    }
    _http = new http::Client(std::move(o), this);
}

Client::~Client() = default;

// Reports a refusal found before any request is sent. The callback is queued rather than called
// here, so the caller's own call has returned before it runs, just as with an answer from the
// network.
void Client::failLater(const QString& message, QObject* context, StatusCallback done)
{
    Error error;
    error.kind = http::HttpError::Kind::Rejected;
    error.message = message;
    QPointer<QObject> guard(context);
    // A null guard has two meanings: no context was given, or it has since been destroyed. This
    // flag, taken now, tells them apart, so that only the second drops the callback.
    const bool hasContext = context != nullptr;
    // Queued on this client, so the callback is also dropped if the client is destroyed first.
    QMetaObject::invokeMethod(this, [guard, hasContext, error, done = std::move(done)] {
        if (!hasContext || guard)
            done(error);
    }, Qt::QueuedConnection);
}

void Client::send(http::Request request, const QString& remotePath, QObject* context, StatusCallback done,
                  std::function<bool(int status)> alsoSuccess)
{
    // alsoSuccess is asked only about a BadStatus failure, so it can't excuse a time-out or a lost
    // connection. Left empty, it excuses nothing.
    _http->send(std::move(request), context, [remotePath, done = std::move(done), alsoSuccess](const http::Outcome& o) {
        if (o.ok()) {
            done(std::nullopt);
        } else if (alsoSuccess && o.error.kind == http::HttpError::Kind::BadStatus && alsoSuccess(o.error.response.status)) {
            done(std::nullopt);
        } else {
            done(describe(o.error, remotePath));
        }
    });
}

void Client::ping(QObject* context, StatusCallback done)
{
    // Used below without a check: resolve fails only for "." and ".." parts, and an empty path has
    // none.
    const auto url = RemotePath::resolve(_options.address, QString(), true);
    send(propfind(*url, "0"), QStringLiteral("/"), context, std::move(done));
}

void Client::makeFolder(const QString& remotePath, QObject* context, StatusCallback done)
{
    // The folder flag ends the URL with "/": "a" under "/dav/" becomes "/dav/a/".
    const auto url = RemotePath::resolve(_options.address, remotePath, true);
    if (!url)
        return failLater(url.error(), context, std::move(done));
    http::Request r;
    r.method = "MKCOL";
    r.path = url->toString(QUrl::FullyEncoded);
    // 405: something is already there, which for MKCOL means the folder exists.
    send(std::move(r), remotePath, context, std::move(done), [](int status) { return status == 405; });
}

void Client::list(const QString& remotePath, QObject* context, ListCallback done)
{
    // Splitting first catches the one thing resolve can fail on, so its result is dereferenced
    // below without a check.
    const auto parts = RemotePath::split(remotePath);
    if (!parts) {
        return failLater(parts.error(), context, [done](const std::optional<Error>& error) { done({}, error); });
    }
    const QUrl url = *RemotePath::resolve(_options.address, remotePath, true);
    // Entries get their paths from this spelling: listing "a//b/" gives "/a/b", and an entry x in
    // it "/a/b/x".
    const QString folderPath = RemotePath::normalize(*parts);
    // Decoded, because servers may escape different characters; the parser compares it with each
    // decoded href to find the folder itself.
    const QString folderUrlPath = url.path(QUrl::FullyDecoded);
    _http->send(propfind(url, "1"), context, [=](const http::Outcome& o) {
        if (!o.ok())
            return done({}, describe(o.error, folderPath));
        auto files = MultistatusParser::parse(o.response->body, folderPath, folderUrlPath);
        if (!files) {
            // The HTTP exchange itself succeeded, so there is no error to pass on. One is built
            // here, with the answer attached for the caller to inspect.
            Error error;
            error.kind = http::HttpError::Kind::Rejected;
            error.message = files.error();
            error.response = *o.response;
            return done({}, error);
        }
        done(files.value(), std::nullopt);
    });
}

void Client::remove(const QString& remotePath, QObject* context, StatusCallback done)
{
    const auto parts = RemotePath::split(remotePath);
    // No parts means the root, whether written "", "/" or "//". Deleting it would take the whole
    // address folder, so it is refused before any request.
    if (!parts || parts->isEmpty())
        return failLater(parts ? QStringLiteral("不能删除 WebDAV 的根文件夹") : parts.error(), context, std::move(done));
    http::Request r;
    r.method = "DELETE";
    r.path = RemotePath::resolve(_options.address, remotePath, false)->toString(QUrl::FullyEncoded);
    // Gone already (another device pruned the same folder a moment earlier): what was asked holds.
    send(std::move(r), remotePath, context, std::move(done), [](int status) { return status == 404; });
}

void Client::upload(const QString& localFile, const QString& remotePath, QObject* context, StatusCallback done,
                    http::ProgressCallback onProgress)
{
    const auto url = RemotePath::resolve(_options.address, remotePath, false);
    if (!url)
        return failLater(url.error(), context, std::move(done));
    http::Request r;
    r.method = "PUT";
    r.path = url->toString(QUrl::FullyEncoded);
    // The content is passed as a file path and not loaded into memory here.
    r.bodyFile = localFile;
    r.setHeader("Content-Type", "application/octet-stream");
    r.onSendProgress = std::move(onProgress);
    send(std::move(r), remotePath, context, std::move(done));
}

void Client::move(const QString& fromPath, const QString& toPath, bool overwrite, QObject* context, StatusCallback done)
{
    const auto from = RemotePath::resolve(_options.address, fromPath, false);
    if (!from)
        return failLater(from.error(), context, std::move(done));
    // Both paths are resolved before anything is sent, so a refused target leaves the source
    // untouched.
    const auto to = RemotePath::resolve(_options.address, toPath, false);
    if (!to)
        return failLater(to.error(), context, std::move(done));
    // The credentials travel in the Authorization header only, never in the Destination.
    QUrl destination = *to;
    destination.setUserInfo(QString());
    http::Request r;
    r.method = "MOVE";
    r.path = from->toString(QUrl::FullyEncoded);
    r.setHeader("Destination", destination.toString(QUrl::FullyEncoded).toUtf8());
    // With "F" the server has to refuse an existing target with 412, which describe turns into the
    // message about a file of the same name.
    r.setHeader("Overwrite", overwrite ? "T" : "F");
    send(std::move(r), fromPath, context, std::move(done));
}

void Client::download(const QString& remotePath, const QString& localFile, QObject* context, StatusCallback done,
                      http::ProgressCallback onProgress)
{
    const auto url = RemotePath::resolve(_options.address, remotePath, false);
    if (!url)
        return failLater(url.error(), context, std::move(done));
    http::Request r;
    // No method is set, so Request's default applies.
    r.path = url->toString(QUrl::FullyEncoded);
    r.savePath = localFile;
    r.onReceiveProgress = std::move(onProgress);
    send(std::move(r), remotePath, context, std::move(done));
}

} // namespace platform::webdav
