#pragma once
// A small HTTP/1.1 server on 127.0.0.1 (a free port) for tests of HTTP clients. Answers are
// scripted per test: by method and path, as a queue, or by a handler; each answer sets status,
// headers, body, a delay before answering, or never answers at all. Every request received is
// recorded. Runs on the test's event loop, so tests wait on conditions, never sleep.
//
//   HttpFake fake;                                   // listening at once
//   fake.on("GET", "/v1/info", FakeAnswer(200, R"({"code":"1"})"));
//   fake.on("GET", "/slow", FakeAnswer(200, "late").withDelay(300));
//   fake.on("GET", "/hang", FakeAnswer::hang());
//   fake.enqueue(FakeAnswer(500));                   // the next request, whatever it asks
//   client.options().baseUrl = fake.baseUrl();       // "http://127.0.0.1:<port>/"
//   ASSERT_TRUE(fake.waitForRequests(1));
//   fake.requests()[0].query.queryItemValue("id")
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;

struct FakeAnswer {
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    FakeAnswer(int status = 200, QByteArray body = {}, Headers headers = {})
        : status(status), headers(std::move(headers)), body(std::move(body)) {}
    // Keeps the connection open and sends nothing.
    static FakeAnswer hang()
    {
        FakeAnswer a;
        a.neverAnswer = true;
        return a;
    }
    FakeAnswer& withDelay(int ms) { delayMs = ms; return *this; }
    FakeAnswer& withHeader(const QByteArray& name, const QByteArray& value)
    {
        headers.append({name, value});
        return *this;
    }
    FakeAnswer& stallAfter(qsizetype bytes) { stallAfterBytes = bytes; return *this; }
    // Announces the whole body, sends this many bytes of it and closes the connection (a transfer
    // cut short).
    FakeAnswer& closeAfter(qsizetype bytes) { closeAfterBytes = bytes; return *this; }
    // No Content-Length: the body ends when the connection closes.
    FakeAnswer& withoutLength() { sendLength = false; return *this; }
    // Announces this Content-Length whatever the body's size (a body longer or shorter than said).
    FakeAnswer& announcing(qsizetype length) { announcedLength = length; return *this; }

    int status = 200;
    Headers headers;           // Content-Length (unless withoutLength) and Connection are added
    QByteArray body;
    int delayMs = 0;           // wait before answering (a timer, not a sleep)
    bool neverAnswer = false;  // keep the connection open and send nothing
    // Send the headers and this many body bytes, then stall forever (a transfer that breaks off).
    std::optional<qsizetype> stallAfterBytes;
    // Send the headers and this many body bytes, then close the connection.
    std::optional<qsizetype> closeAfterBytes;
    bool sendLength = true;                   // false: no Content-Length, closed after the body
    std::optional<qsizetype> announcedLength; // the Content-Length sent instead of the body's size
};

struct FakeRequest {
    QByteArray method;
    QString path;       // without the query
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray& name) const;
};

class HttpFake : public QObject {
    Q_OBJECT
public:
    explicit HttpFake(QObject* parent = nullptr);
    ~HttpFake() override;

    quint16 port() const;
    // "http://127.0.0.1:<port>/"
    QUrl baseUrl() const;
    QString url(const QString& path) const;  // baseUrl joined with a path ("/a" or "a")

    // The answer to every request with this method and path (the query is ignored).
    void on(const QByteArray& method, const QString& path, FakeAnswer answer);
    // Answers used once each, in order, before the fixed ones; for any method and path.
    void enqueue(FakeAnswer answer);
    // Decides every answer not covered above.
    void setHandler(std::function<FakeAnswer(const FakeRequest&)> handler);
    // The answer when nothing else matches (404 by default).
    void setFallback(FakeAnswer answer) { _fallback = std::move(answer); }

    const QList<FakeRequest>& requests() const { return _requests; }
    // Waits (processing events) until at least n requests arrived; false after the timeout.
    bool waitForRequests(int n, int timeoutMs = 10000);
    // Connections currently open (a hanging request keeps one).
    int openConnections() const;

private:
    struct Connection;
    void onNewConnection();
    void onReadable(QTcpSocket* socket);
    void respond(QTcpSocket* socket, const FakeAnswer& answer);
    FakeAnswer answerFor(const FakeRequest& request);

    QTcpServer* _server;
    QMap<QString, FakeAnswer> _fixed;
    QList<FakeAnswer> _queue;
    std::function<FakeAnswer(const FakeRequest&)> _handler;
    FakeAnswer _fallback{404, "not found"};
    QList<FakeRequest> _requests;
    QMap<QTcpSocket*, QByteArray> _buffers;
};
