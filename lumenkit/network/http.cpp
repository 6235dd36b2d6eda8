/*
 * Sends HTTP requests through a platform client and keeps their cancel tokens in a table, by
 * group, while they run. Plain GETs and downloads are built as Request values and pass through
 * request(), which files the token, arranges its removal and then sends. The table is shared by
 * all Http objects and has no lock, so sending, finishing and closing a group must happen on one
 * thread.
 */
#include "lumenkit/network/http.h"

#include "lumenkit/network/cancel_token_group.h"

#include <QHash>

using platform::http::CancelTokenPtr;

namespace http_detail {

QHash<QString, QList<CancelTokenPtr>>& table()
{
    static QHash<QString, QList<CancelTokenPtr>> t;
    return t;
}

QString& fileServerHost()
{
    static QString host = QStringLiteral("127.0.0.1");
    return host;
}

QString groupOf(const CancelTokenPtr& token)
{
    const QString name = CancelTokenEx::groupName(token);
    return name.isNull() ? QString::fromLatin1(Http::kDefaultGroup) : name;
}

void file(const CancelTokenPtr& token)
{
    table()[groupOf(token)].append(token);
}

void unfile(const CancelTokenPtr& token)
{
    auto& t = table();
    auto it = t.find(groupOf(token));
    if (it == t.end())
        return;  // closed meanwhile
    // Takes out a single entry: a token shared by two running requests is filed twice, and each
    // request removes one as it ends.
    it->removeOne(token);
}

} // namespace http_detail

Http::Http() : Http(platform::http::Options{}) {}

Http::Http(platform::http::Options options)
    : _client(std::make_unique<platform::http::Client>(std::move(options)))
{
}

std::unique_ptr<Http> Http::withDefault(std::vector<std::shared_ptr<platform::http::Interceptor>> interceptors)
{
    auto options = getDefOptions();
    options.baseUrl = fileServerBaseUrl();
    auto http = std::make_unique<Http>(std::move(options));
    for (auto& i : interceptors)
        http->client().addInterceptor(std::move(i));
    return http;
}

platform::http::Options Http::getDefOptions()
{
    platform::http::Options options;
    options.connectTimeoutMs = 20000;
    return options;
}

QUrl Http::fileServerBaseUrl()
{
    return QUrl(QStringLiteral("http://%1:8089/").arg(http_detail::fileServerHost()));
}

void Http::setFileServerHost(const QString& host)
{
    http_detail::fileServerHost() = host;
}

void Http::request(platform::http::Request request, QObject* context, platform::http::DoneCallback done)
{
    CancelTokenPtr token = request.cancelToken ? request.cancelToken : CancelTokenEx::get();
    request.cancelToken = token;
    // Filed before sending, so that a request finishing inside send() finds its entry to remove;
    // filed afterwards, the token would stay in the table.
    http_detail::file(token);
    auto previous = std::move(request.onFinally);
    // The caller's own handler is kept and runs after the unfiling, so it sees the table without
    // this request.
    request.onFinally = [token, previous = std::move(previous)] {
        http_detail::unfile(token);
        if (previous)
            previous();
    };
    _client->send(std::move(request), context, std::move(done));
}

void Http::rawRequest(const QString& path, CancelTokenPtr token, const QVariantMap& query, QObject* context,
                      platform::http::DoneCallback done)
{
    platform::http::Request r;
    r.path = path;
    r.query = query;
    r.cancelToken = std::move(token);
    request(std::move(r), context, std::move(done));
}

void Http::download(const QString& url, const QString& savePath, platform::http::ProgressCallback progress,
                    QObject* context, platform::http::DoneCallback done, int stallTimeoutMs)
{
    // No token is set, so request() makes a plain one and the download belongs to the default
    // group.
    platform::http::Request r;
    r.path = url;
    r.savePath = savePath;
    r.onReceiveProgress = std::move(progress);
    if (stallTimeoutMs > 0)
        r.receiveTimeoutMs = stallTimeoutMs;
    request(std::move(r), context, std::move(done));
}

void Http::closeByGroup(const QString& name)
{
    auto& t = http_detail::table();
    auto it = t.find(name);
    if (it == t.end() || it->isEmpty())
        return;
    // Cancelling may finish requests synchronously, which unfile from this list: walk a copy.
    const QList<CancelTokenPtr> tokens = *it;
    // The group goes before the cancelling starts: unfile() then finds no entry and returns, and a
    // request started by a cancel handler under the same name enters a new list that this loop
    // leaves alone.
    t.erase(it);
    for (const auto& token : tokens)
        if (!token->isCancelled())
            token->cancel(QStringLiteral("close group:") + name);
}

bool Http::hasGroup(const QString& name)
{
    return http_detail::table().contains(name);
}

QList<CancelTokenPtr> Http::tokensOf(const QString& name)
{
    // value() gives a copy, and an empty list for an unknown name without creating an entry as
    // operator[] would.
    return http_detail::table().value(name);
}
