/*
 * Drives the HTTP client against a fake server on loopback and checks both what reaches the server
 * and what comes back to the caller. A test scripts answers on the fake, fills in a request, sends
 * it with a context object and runs the event loop until an outcome arrives, which holds either a
 * response or an error with its kind. Along this path the tests look at interceptors, time limits,
 * cancelling, file transfer and the lifetime of context and client. The last ones check what the
 * request log reveals and that traffic for other hosts stays on this machine.
 */
#include "platform/http/http_client.h"

#include "support/http_fake.h"

#include <QLoggingCategory>
#include <QNetworkProxy>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform::http;

namespace {

// Sends one request and waits for its outcome.
struct Waiter {
    std::optional<Outcome> outcome;
    // The callback keeps a pointer to this object, so the Waiter must not move and has to live
    // until the request is over.
    DoneCallback callback()
    {
        return [this](const Outcome& o) { outcome = o; };
    }
    // Runs the event loop while waiting, without which no answer could come in. Returns false when
    // the time is up, and at once when the outcome is already there.
    bool wait(int ms = 5000)
    {
        return QTest::qWaitFor([this] { return outcome.has_value(); }, ms);
    }
};

Options optionsFor(const HttpFake& fake)
{
    Options o;
    o.baseUrl = fake.baseUrl();
    return o;
}

// The order of the members matters: the client's options need the address of the fake, so the fake
// is built first. On the way out the context goes first, then the client, with the fake still
// there to the end.
class HttpClientTest : public ::testing::Test {
protected:
    HttpFake fake;
    Client client{optionsFor(fake)};
    QObject context;
};

class HeaderInterceptor : public Interceptor {
public:
    // Changes the request in place; returning no error lets it go on to the server.
    std::optional<HttpError> onRequest(Request& r) override
    {
        r.setHeader("X-Trace", "on");
        return std::nullopt;
    }
};

class RefuseCode0 : public Interceptor {
public:
    // Returning an error turns an answer with a good status into a failure that still carries the
    // response. The search is for exact bytes: {"code":"0"} is refused, while a blank after the
    // colon would let it through.
    std::optional<HttpError> onResponse(const Request&, Response& response) override
    {
        if (response.body.contains("\"code\":\"0\""))
            return HttpError{HttpError::Kind::Rejected, "refused by the pipeline", response};
        return std::nullopt;
    }
};

class RecoverFrom503 : public Interceptor {
public:
    // Returning a response turns the failure into a success. The copy keeps its status 503, so
    // ok() must depend on there being a response and not on the status. Other errors pass through
    // unchanged.
    std::optional<Response> onError(const Request&, HttpError& error) override
    {
        if (error.kind == HttpError::Kind::BadStatus && error.response.status == 503) {
            Response r = error.response;
            r.body = "cached";
            return r;
        }
        return std::nullopt;
    }
};

} // namespace

TEST_F(HttpClientTest, GetJoinsBaseAndQueryAndAnswersLater)
{
    fake.on("GET", "/v1/user/info", FakeAnswer(200, "{\"code\":\"1\"}").withHeader("X-Answer", "yes"));
    Request r;
    r.path = "v1/user/info";
    // Left unescaped, the & would end the value and the blank would not be valid in a URL, so this
    // value shows whether the query is encoded properly.
    r.query = {{"id", 42}, {"name", QString::fromUtf8("笔 名&")}};
    r.setHeader("Accept", "application/json");
    Waiter w;
    client.send(r, &context, w.callback());
    EXPECT_FALSE(w.outcome) << "the callback never runs inside send";
    ASSERT_TRUE(w.wait());
    ASSERT_TRUE(w.outcome->ok()) << w.outcome->error.message.toStdString();
    EXPECT_EQ(w.outcome->response->status, 200);
    EXPECT_EQ(w.outcome->response->body, "{\"code\":\"1\"}");
    // Set as X-Answer and asked for in lower case: header names are compared without regard to
    // case.
    EXPECT_EQ(w.outcome->response->header("x-answer"), "yes");
    ASSERT_EQ(fake.requests().size(), 1);
    const FakeRequest& got = fake.requests()[0];
    EXPECT_EQ(got.path, "/v1/user/info");
    EXPECT_EQ(got.query.queryItemValue("id"), "42");
    // The default decoding of queryItemValue may leave some characters percent-encoded, so full
    // decoding is asked for.
    EXPECT_EQ(got.query.queryItemValue("name", QUrl::FullyDecoded), QString::fromUtf8("笔 名&"));
    EXPECT_EQ(got.header("Accept"), "application/json");
}

TEST_F(HttpClientTest, ResolveJoinsWithExactlyOneSlashAndKeepsFullUrls)
{
    Request r;
    // Options changed after construction apply to the next resolve. The path of the base has to
    // survive, although ordinary URL resolution would replace it when the request path starts with
    // a slash.
    client.options().baseUrl = QUrl("http://127.0.0.1:1/Orvex/");
    r.path = "/v1/a";
    EXPECT_EQ(client.resolve(r).toString(), "http://127.0.0.1:1/Orvex/v1/a");
    client.options().baseUrl = QUrl("http://127.0.0.1:1/Orvex");
    r.path = "v1/a";
    EXPECT_EQ(client.resolve(r).toString(), "http://127.0.0.1:1/Orvex/v1/a");
    // A path that is a full URL of its own leaves the base unused.
    r.path = "http://127.0.0.1:2/x";
    EXPECT_EQ(client.resolve(r).toString(), "http://127.0.0.1:2/x");
}

TEST_F(HttpClientTest, StatusOutside2xxIsAFailureThatKeepsTheAnswer)
{
    struct Row { int status; bool ok; };
    // The rows cover both sides of the upper edge, 299 and 301. The redirect is given no Location
    // header and counts as a failure like 404 and 500; 204 is a success without a body.
    for (const Row row : {Row{200, true}, Row{204, true}, Row{299, true}, Row{301, false}, Row{404, false}, Row{500, false}}) {
        fake.enqueue(FakeAnswer(row.status, row.status == 204 ? QByteArray() : QByteArray("body")));
        Request r;
        r.path = "/s";
        Waiter w;
        client.send(r, &context, w.callback());
        ASSERT_TRUE(w.wait()) << row.status;
        EXPECT_EQ(w.outcome->ok(), row.ok) << row.status;
        if (!row.ok) {
            EXPECT_EQ(w.outcome->error.kind, HttpError::Kind::BadStatus) << row.status;
            EXPECT_EQ(w.outcome->error.response.status, row.status);
            // A body is demanded of the 4xx and 5xx answers; for 301 the status is enough.
            if (row.status >= 400) {
                EXPECT_EQ(w.outcome->error.response.body, "body") << row.status;
            }
        }
    }
}

TEST_F(HttpClientTest, RefusedConnectionIsATransportError)
{
    quint16 deadPort;
    {
        // Lives just long enough to obtain a port number. Once the block ends nobody listens
        // there, and a connection is refused at once instead of timing out.
        HttpFake gone;
        deadPort = gone.port();
    }
    Request r;
    r.path = QString("http://127.0.0.1:%1/x").arg(deadPort);
    Waiter w;
    client.send(r, &context, w.callback());
    ASSERT_TRUE(w.wait());
    ASSERT_FALSE(w.outcome->ok());
    EXPECT_EQ(w.outcome->error.kind, HttpError::Kind::Transport);
}

TEST_F(HttpClientTest, InterceptorsChangeRequestsRefuseAnswersAndRecoverErrors)
{
    client.addInterceptor(std::make_shared<HeaderInterceptor>());
    client.addInterceptor(std::make_shared<RefuseCode0>());
    client.addInterceptor(std::make_shared<RecoverFrom503>());
    fake.on("POST", "/form", FakeAnswer(200, "{\"code\":\"0\"}"));
    fake.on("GET", "/busy", FakeAnswer(503, "busy"));

    Request post;
    post.method = "POST";
    post.path = "/form";
    post.setFormBody({{"email", "a@b.c"}, {"pwd", "x y"}});
    Waiter refused;
    client.send(post, &context, refused.callback());
    ASSERT_TRUE(refused.wait());
    ASSERT_FALSE(refused.outcome->ok());
    EXPECT_EQ(refused.outcome->error.kind, HttpError::Kind::Rejected);
    // The refusal came after the exchange: the server did see the request, so the header and body
    // it received can be checked.
    ASSERT_EQ(fake.requests().size(), 1);
    EXPECT_EQ(fake.requests()[0].header("X-Trace"), "on");
    EXPECT_EQ(fake.requests()[0].header("Content-Type"), "application/x-www-form-urlencoded");
    // The fields keep their order, @ becomes %40 and a blank becomes %20 rather than a plus sign.
    EXPECT_EQ(fake.requests()[0].body, "email=a%40b.c&pwd=x%20y");

    Request get;
    // No method is set, and the fake has its answer for this path under GET, which makes GET the
    // default.
    get.path = "/busy";
    Waiter recovered;
    client.send(get, &context, recovered.callback());
    ASSERT_TRUE(recovered.wait());
    ASSERT_TRUE(recovered.outcome->ok());
    EXPECT_EQ(recovered.outcome->response->body, "cached");
}

TEST_F(HttpClientTest, ReceiveTimeoutEndsASilentServerAndABrokenOffTransfer)
{
    fake.on("GET", "/hang", FakeAnswer::hang());
    // The first path gives no answer at all, the second breaks off after 10 of 1000 bytes. One
    // limit has to end both, so it must also run while a body is being received.
    fake.on("GET", "/stall", FakeAnswer(200, QByteArray(1000, 'x')).stallAfter(10));
    for (const char* path : {"/hang", "/stall"}) {
        Request r;
        r.path = path;
        r.receiveTimeoutMs = 150;
        Waiter w;
        client.send(r, &context, w.callback());
        ASSERT_TRUE(w.wait()) << path;
        ASSERT_FALSE(w.outcome->ok()) << path;
        EXPECT_EQ(w.outcome->error.kind, HttpError::Kind::ReceiveTimeout) << path;
    }
}

TEST_F(HttpClientTest, SlowButSteadyAnswerWithinTheTimeoutSucceeds)
{
    fake.on("GET", "/slow", FakeAnswer(200, "late").withDelay(50));
    Request r;
    r.path = "/slow";
    // Forty times the delay of 50 ms, so a busy machine does not trip the limit.
    r.receiveTimeoutMs = 2000;
    Waiter w;
    client.send(r, &context, w.callback());
    ASSERT_TRUE(w.wait());
    EXPECT_TRUE(w.outcome->ok());
}

TEST_F(HttpClientTest, CancelAbortsInFlightAndACancelledTokenSendsNothing)
{
    fake.on("GET", "/hang", FakeAnswer::hang());
    auto token = makeCancelToken();
    Request r;
    r.path = "/hang";
    r.cancelToken = token;
    Waiter w;
    client.send(r, &context, w.callback());
    // Makes sure the request has reached the server, so that the cancel below hits one in flight
    // and not one still waiting to be sent.
    ASSERT_TRUE(fake.waitForRequests(1));
    token->cancel("user left");
    ASSERT_TRUE(w.wait());
    ASSERT_FALSE(w.outcome->ok());
    EXPECT_TRUE(w.outcome->error.isCancel());
    EXPECT_EQ(w.outcome->error.message, "user left");

    // The request still holds the used token, and a token stays cancelled. The outcome arrives
    // through the callback as usual, but the server sees nothing new.
    Waiter again;
    client.send(r, &context, again.callback());
    ASSERT_TRUE(again.wait());
    EXPECT_TRUE(again.outcome->error.isCancel());
    EXPECT_EQ(fake.requests().size(), 1) << "nothing sent with a cancelled token";
}

TEST_F(HttpClientTest, NoCallbackAfterTheContextIsGoneButFinallyRuns)
{
    fake.on("GET", "/hang", FakeAnswer::hang());
    // A plain pointer, because the context is deleted by hand while the request is under way.
    auto* owner = new QObject;
    bool called = false, finalRan = false;
    Request r;
    r.path = "/hang";
    // Not tied to the context: it must run even when there is nobody left to take the outcome.
    r.onFinally = [&] { finalRan = true; };
    client.send(r, owner, [&](const Outcome&) { called = true; });
    ASSERT_TRUE(fake.waitForRequests(1));
    delete owner;
    ASSERT_TRUE(QTest::qWaitFor([&] { return finalRan; }, 5000));
    EXPECT_FALSE(called);
    EXPECT_EQ(client.inFlight(), 0);
    // The fake learns of the closed connection through the event loop, so this is waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fake.openConnections() == 0; }, 5000)) << "the request was aborted";
}

TEST_F(HttpClientTest, DownloadWritesTheFileWithProgressAndLeavesNothingOnFailure)
{
    QTemporaryDir dir;
    const QByteArray payload(200 * 1024, 'f');
    fake.on("GET", "/font.ttf", FakeAnswer(200, payload));
    fake.on("GET", "/missing.ttf", FakeAnswer(404, "no"));
    // Both break off after 1000 of 204800 bytes. The stalled one keeps the connection open and has
    // to run into the receive timeout; the cut one closes it, and the short file must not count as
    // complete.
    fake.on("GET", "/broken.ttf", FakeAnswer(200, payload).stallAfter(1000));
    fake.on("GET", "/cut.ttf", FakeAnswer(200, payload).closeAfter(1000));

    qint64 lastDone = 0, lastTotal = 0;
    Waiter ok;
    // The folder "sub" does not exist yet, so the download has to create it.
    const QString target = dir.filePath("sub/font.ttf");
    client.download(fake.url("/font.ttf"), target, &context, ok.callback(),
                    [&](qint64 d, qint64 t) { lastDone = d; lastTotal = t; });
    ASSERT_TRUE(ok.wait());
    ASSERT_TRUE(ok.outcome->ok());
    EXPECT_EQ(ok.outcome->response->savedPath, target);
    // What was written to the file is not also kept in memory as the body.
    EXPECT_TRUE(ok.outcome->response->body.isEmpty());
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), payload);
    // The last progress call must report the full size, or a progress bar would stop short of its
    // end.
    EXPECT_EQ(lastDone, payload.size());
    EXPECT_EQ(lastTotal, payload.size());

    // A failed download neither leaves a partial file nor touches one already there.
    const QString existing = dir.filePath("keep.ttf");
    {
        QFile k(existing);
        ASSERT_TRUE(k.open(QIODevice::WriteOnly));
        k.write("old");
    }
    for (const char* path : {"/missing.ttf", "/broken.ttf", "/cut.ttf"}) {
        Request r;
        r.path = fake.url(path);
        r.savePath = existing;
        r.receiveTimeoutMs = 150;
        Waiter w;
        client.send(r, &context, w.callback());
        ASSERT_TRUE(w.wait()) << path;
        EXPECT_FALSE(w.outcome->ok()) << path;
        QFile k(existing);
        ASSERT_TRUE(k.open(QIODevice::ReadOnly));
        EXPECT_EQ(k.readAll(), "old") << path;
    }
    // This is keep.ttf: the finished font lies in "sub", and entryList does not descend into
    // folders.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "no temporary file left";
}

TEST_F(HttpClientTest, UploadFromAFileReportsSendProgress)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("backup.zip");
    const QByteArray payload(300 * 1024, 'z');
    {
        // The block closes the file, which flushes it, before the client opens it to send.
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(payload);
    }
    fake.on("PUT", "/upload", FakeAnswer(201, ""));
    Request r;
    r.method = "PUT";
    r.path = "/upload";
    r.bodyFile = source;
    qint64 sent = 0;
    // Keeps the highest figure, so a later call with a smaller one does not matter.
    r.onSendProgress = [&](qint64 d, qint64) { sent = std::max(sent, d); };
    Waiter w;
    client.send(r, &context, w.callback());
    ASSERT_TRUE(w.wait());
    ASSERT_TRUE(w.outcome->ok()) << w.outcome->error.message.toStdString();
    EXPECT_EQ(sent, payload.size());
    ASSERT_EQ(fake.requests().size(), 1);
    EXPECT_EQ(fake.requests()[0].body, payload);
}

TEST(HttpClientLifetime, DestroyingTheClientEndsItsRequestsWithoutCallingBack)
{
    HttpFake fake;
    fake.on("GET", "/hang", FakeAnswer::hang());
    QObject context;
    // Declared outside the block below because onFinally writes to it while the client is being
    // destroyed.
    bool called = false, finalRan = false;
    {
        // Has no base URL, so the request carries the full address of the fake.
        Client client;
        Request r;
        r.path = fake.url("/hang");
        r.onFinally = [&] { finalRan = true; };
        client.send(r, &context, [&](const Outcome&) { called = true; });
        ASSERT_TRUE(fake.waitForRequests(1));
    }
    // No event loop has run since the block ended, so the final step must happen within the
    // client's destructor.
    EXPECT_TRUE(finalRan);
    // Delivers what may still be queued, so that a late callback would show up in the check below.
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A loopback port whose accept queue is full, so a new connection never completes: the kernel
// drops the handshake. Holds the listening socket and the connections that fill the queue.
class UnreachablePort {
public:
    // Fills the queue by connecting without ever accepting. Errors of the socket calls are not
    // looked at here, so a failure would show in the test that uses the port.
    UnreachablePort()
    {
        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(_listener, 0);
        // The address was bound with port 0, which lets the kernel choose a free one; its number
        // has to be read back before anyone can connect to it.
        socklen_t len = sizeof addr;
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        // Even a backlog of 0 lets a connection or so through, hence several of them. They are
        // non-blocking because connect would otherwise hang here as soon as the queue is full.
        for (int i = 0; i < 4; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
            _fillers.push_back(fd);
        }
    }
    ~UnreachablePort()
    {
        for (int fd : _fillers)
            ::close(fd);
        ::close(_listener);
    }
    // In host byte order, ready to be put into a URL.
    quint16 port = 0;

private:
    int _listener = -1;
    std::vector<int> _fillers;
};

} // namespace

TEST(HttpClientTimeouts, ConnectTimeoutEndsAConnectionThatIsNeverMade)
{
    UnreachablePort unreachable;
    Options options;
    options.connectTimeoutMs = 200;
    Client client(options);
    QObject context;
    Request r;
    r.path = QString("http://127.0.0.1:%1/x").arg(unreachable.port);
    Waiter w;
    client.send(r, &context, w.callback());
    // Far longer than the limit of 200 ms, so a slow machine still gets to see which kind of error
    // it is.
    ASSERT_TRUE(w.wait(10000));
    ASSERT_FALSE(w.outcome->ok());
    EXPECT_EQ(w.outcome->error.kind, HttpError::Kind::ConnectTimeout) << w.outcome->error.message.toStdString();
}

TEST(HttpClientTimeouts, ConnectTimeoutDoesNotCoverTheServersThinkingTime)
{
    HttpFake fake;
    // The connect limit is generous for a loopback connect on a busy machine, and the server thinks
    // well beyond it: only a limit that wrongly covered the answer would fail.
    fake.on("GET", "/think", FakeAnswer(200, "done").withDelay(3000));
    Options options;
    options.connectTimeoutMs = 1000;
    Client client(options);
    QObject context;
    Request r;
    r.path = fake.url("/think");
    Waiter w;
    client.send(r, &context, w.callback());
    // The default wait of 5 seconds would leave just 2 beyond the answer's delay of 3.
    ASSERT_TRUE(w.wait(15000));
    EXPECT_TRUE(w.outcome->ok()) << w.outcome->error.message.toStdString();
}

namespace {
// Global because a Qt message handler is a plain function and cannot capture a list. While it is
// null, messages are not collected.
QStringList* g_httpLog = nullptr;
// While installed this takes the messages of the whole program, and those of other categories are
// dropped. The category is wrapped in a QByteArray so that its text is compared and not the
// pointer.
void captureHttpLog(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (g_httpLog && context.category && QByteArray(context.category) == "pennova.http")
        g_httpLog->append(message);
}
} // namespace

TEST_F(HttpClientTest, LogCarriesMethodPathAndStatusButNoQueryBodyOrErrorText)
{
    // Each place that could leak has its own marker: the query, the request body, the answer's
    // body and the body of a failed answer. A line that holds one of them shows where it came
    // from.
    fake.on("POST", "/v1/login", FakeAnswer(200, "ANSWER-BODY-TOKEN"));
    fake.on("GET", "/v1/fail", FakeAnswer(500, "SERVER-SECRET"));
    QStringList log;
    g_httpLog = &log;
    // The request log is a diagnostic trace, off in normal use; the rules turn it on.
    QLoggingCategory::setFilterRules(QStringLiteral("pennova.http.info=true"));
    const auto previous = qInstallMessageHandler(captureHttpLog);
    for (const char* path : {"/v1/login", "/v1/fail"}) {
        Request r;
        r.method = QByteArray(path) == "/v1/login" ? "POST" : "GET";
        r.path = path;
        r.query = {{"token", "QUERY-SECRET"}};
        r.body = "PASSWORD-IN-BODY";
        Waiter w;
        client.send(r, &context, w.callback());
        ASSERT_TRUE(w.wait());
    }
    // The earlier handler comes back before the pointer is cleared and before the checks, so that
    // their own output is not caught. The list is local, so the global must not keep pointing to
    // it.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    g_httpLog = nullptr;
    // One line for each of the two requests, in the order they were sent.
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[0].contains("POST") && log[0].contains("/v1/login") && log[0].contains("200")) << log[0].toStdString();
    EXPECT_TRUE(log[1].contains("/v1/fail") && log[1].contains("500")) << log[1].toStdString();
    // The lower-case "token" is the name of the query parameter, so not even names from the query
    // may appear. The comparison respects case.
    for (const QString& line : log)
        for (const char* secret : {"QUERY-SECRET", "PASSWORD", "ANSWER-BODY", "SERVER-SECRET", "token"})
            EXPECT_FALSE(line.contains(secret)) << line.toStdString();
}

// Every test executable keeps its traffic on this machine: a request for another host goes to the
// closed loopback proxy the test main sets and fails there, while loopback fakes are reached
// directly.
TEST_F(HttpClientTest, ARequestForAnotherHostNeverLeavesThisMachine)
{
    // Asks Qt which proxy it would use, without sending anything.
    const QList<QNetworkProxy> outside =
        QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(QUrl(QStringLiteral("https://api.pennova.app/Orvex/"))));
    ASSERT_FALSE(outside.isEmpty());
    EXPECT_EQ(outside.first().hostName(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(outside.first().port(), 9);
    const QList<QNetworkProxy> loopback = QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(fake.baseUrl()));
    ASSERT_FALSE(loopback.isEmpty());
    EXPECT_EQ(loopback.first().type(), QNetworkProxy::NoProxy);

    // The lookups above show just the settings; this request shows that the client's own network
    // access follows them. It fails at the proxy, so the outcome is a transport error and not an
    // answer.
    Request r;
    r.path = QStringLiteral("http://example.com/x");
    Waiter w;
    client.send(r, &context, w.callback());
    ASSERT_TRUE(w.wait());
    ASSERT_FALSE(w.outcome->ok());
    EXPECT_EQ(w.outcome->error.kind, HttpError::Kind::Transport);
}
