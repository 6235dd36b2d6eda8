#pragma once
// The widget library's small HTTP client on platform::http::Client. Every request it sends is
// filed, while in flight, in a process-wide table of cancel tokens by group name (the token's
// CancelTokenGroup name, or "defaultCancelTokenGroup"); closeByGroup(name) cancels every request
// of the group at once. A request made without a token gets a fresh one, so it can be cancelled
// with its group too.
//
// Callbacks run on the UI thread and never after their context object is gone.
#include "platform/http/http_client.h"

#include <QList>
#include <QString>
#include <memory>
#include <vector>

// An interceptor that passes every request, answer and error on unchanged and writes nothing.
class LoggerInterceptorsWrapper : public platform::http::Interceptor {};

class Http {
public:
    static constexpr const char* kDefaultGroup = "defaultCancelTokenGroup";

    // A client with no base address, no time-outs and no interceptors.
    Http();
    explicit Http(platform::http::Options options);
    // A client on the file server (getDefOptions with its base address) with the interceptors.
    static std::unique_ptr<Http> withDefault(std::vector<std::shared_ptr<platform::http::Interceptor>> interceptors);
    // Connect time-out 20 s, everything else at the platform's defaults.
    static platform::http::Options getDefOptions();

    // The file server's base address: plain HTTP on port 8089, root path; the host is a setting.
    static QUrl fileServerBaseUrl();
    static void setFileServerHost(const QString& host);

    platform::http::Client& client() { return *_client; }

    // A GET of the path (a full URL or a path under the base address) with the query.
    void rawRequest(const QString& path, platform::http::CancelTokenPtr token, const QVariantMap& query,
                    QObject* context, platform::http::DoneCallback done);
    // Downloads the URL to savePath (nothing is left there on failure). A positive stallTimeoutMs
    // ends a download that receives nothing for that long.
    void download(const QString& url, const QString& savePath, platform::http::ProgressCallback progress,
                  QObject* context, platform::http::DoneCallback done, int stallTimeoutMs = 0);
    // Sends any request through the same filing (other methods, bodies, uploads).
    void request(platform::http::Request request, QObject* context, platform::http::DoneCallback done);

    // Cancels, in filing order, every not yet cancelled token filed under the name, with the
    // reason "close group:" + name, and forgets the group. Nothing when the group is unknown or
    // empty (an emptied group keeps its entry until closed).
    static void closeByGroup(const QString& name);
    // The table, for inspection: whether the group has an entry, and its tokens.
    static bool hasGroup(const QString& name);
    static QList<platform::http::CancelTokenPtr> tokensOf(const QString& name);

private:
    std::unique_ptr<platform::http::Client> _client;
};
