#pragma once
// The request pipeline on QNetworkAccessManager.
//
//   platform::http::Client client({.baseUrl = QUrl("http://127.0.0.1:8089/"), .connectTimeoutMs = 20000});
//   Request r; r.path = "v1/user/info"; r.query = {{"id", 3}}; r.cancelToken = token;
//   client.send(r, controller, [](const Outcome& o) { if (o.ok()) ... o.response->body ... });
//
// The callback runs exactly once on the UI thread, later (never inside send), and never after its
// context object has been destroyed (the request is aborted then). An answer with a status outside
// 200–299 is a failure (HttpError::Kind::BadStatus) unless Options::acceptAnyStatus is set. TLS
// errors are never ignored. The log carries method, path and status only, never bodies.
// Destroying the client ends its requests in flight without calling back (onFinally still runs).
#include "platform/http/http_types.h"
#include "platform/http/interceptor.h"

#include <QObject>
#include <memory>
#include <set>
#include <vector>

class QNetworkAccessManager;

namespace platform::http {

struct Options {
    QUrl baseUrl;
    int connectTimeoutMs = 0;   // 0: none
    int receiveTimeoutMs = 0;   // 0: none; the longest silence allowed once the request is sent
    Headers headers;            // sent with every request (a request's own header wins)
    bool acceptAnyStatus = false;
};

using DoneCallback = std::function<void(const Outcome& outcome)>;

class Client : public QObject {
    Q_OBJECT
public:
    explicit Client(Options options = {}, QObject* parent = nullptr);
    ~Client() override;

    Options& options() { return _options; }
    const Options& options() const { return _options; }
    void addInterceptor(std::shared_ptr<Interceptor> interceptor);
    const std::vector<std::shared_ptr<Interceptor>>& interceptors() const { return _interceptors; }

    // Sends the request; see the header comment for the callback's rules.
    void send(Request request, QObject* context, DoneCallback done);
    // A GET whose body goes to savePath (folders created); the callback's response has savedPath.
    void download(const QString& url, const QString& savePath, QObject* context, DoneCallback done,
                  ProgressCallback onReceiveProgress = {}, CancelTokenPtr cancelToken = {});

    // The URL a request goes to: a full URL as it is, else the base URL joined with the path,
    // with the query added.
    QUrl resolve(const Request& request) const;

    int inFlight() const { return _inFlight; }

private:
    struct Call;
    void start(std::shared_ptr<Call> call);
    void finish(const std::shared_ptr<Call>& call, Outcome outcome);

    Options _options;
    std::vector<std::shared_ptr<Interceptor>> _interceptors;
    QNetworkAccessManager* _manager;
    int _inFlight = 0;
    std::set<std::shared_ptr<Call>> _live;
};

} // namespace platform::http
