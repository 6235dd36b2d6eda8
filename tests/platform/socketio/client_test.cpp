/*
 * Runs the client over real local sockets against a full test peer, a TCP listener that stays
 * silent, and a scripted server that sends exact frames. A test usually registers handlers, opens
 * the client and waits for a condition, as connecting, events and retries all happen
 * asynchronously. EventLog gathers the life-cycle signals into one list, and comparing that whole
 * list also catches signals that should not have come. Retry delays are kept short, while
 * time-outs are set per test to either stay out of the way or be the thing tested.
 */
#include "platform/socketio/client.h"

#include "support/socketio_peer.h"
#include "support/wait_until.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>
#include <gtest/gtest.h>

using namespace platform::socketio;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// Quick reconnection so that the tests spend their time on behaviour, not on back-off.
ClientOptions quickOptions()
{
    // Fields not set here keep their defaults, among them the path, the randomisation and the
    // negative attempt count.
    ClientOptions o;
    o.reconnectionDelay = 20ms;
    o.reconnectionDelayMax = 100ms;
    o.timeout = 5000ms;
    return o;
}

// Records the client's life-cycle signals in order, as "connect", "disconnect:<reason>", ….
struct EventLog {
    explicit EventLog(Client& c)
    {
        QObject::connect(&c, &Client::connected, [this] { lines << "connect"; });
        QObject::connect(&c, &Client::disconnected, [this](const QString& r) { lines << "disconnect:" + r; });
        QObject::connect(&c, &Client::connectError, [this](const QString& m) { lines << "connect_error:" + m; });
        QObject::connect(&c, &Client::reconnectAttempt, [this](int n) { lines << "reconnect_attempt:" + QString::number(n); });
        QObject::connect(&c, &Client::reconnected, [this](int n) { lines << "reconnect:" + QString::number(n); });
        QObject::connect(&c, &Client::reconnectFailed, [this] { lines << "reconnect_failed"; });
    }
    // Matches whole lines, for signals whose text is known in advance. countStartingWith() serves
    // lines with a varying end, such as the message after "connect_error:".
    int count(const QString& line) const { return int(lines.count(line)); }
    int countStartingWith(const QString& prefix) const
    {
        return int(std::count_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(prefix); }));
    }
    QStringList lines;
};

// The peer is a fixture member, so it outlives a client that is local to a test body.
class SocketIoClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto started = peer.start();
        ASSERT_TRUE(started.ok()) << started.error().toStdString();
    }

    SocketIoPeer peer;
};

} // namespace

TEST(SocketIoClientOptionsTest, DefaultsAreTheStandardReconnectionSettings)
{
    const ClientOptions o;
    EXPECT_EQ(o.path, "/socket.io");
    EXPECT_TRUE(o.reconnection);
    // A negative number stands for no limit on the attempts.
    EXPECT_LT(o.reconnectionAttempts, 0);
    EXPECT_EQ(o.reconnectionDelay, 1000ms);
    EXPECT_EQ(o.reconnectionDelayMax, 5000ms);
    EXPECT_DOUBLE_EQ(o.randomizationFactor, 0.5);
    EXPECT_EQ(o.timeout, 20000ms);

    // The scheme http becomes ws and https becomes wss. The second address ends in a slash, which
    // must not lead to a doubled slash before socket.io.
    EXPECT_EQ(Client(QUrl("http://127.0.0.1:5004")).webSocketUrl().toString(),
              "ws://127.0.0.1:5004/socket.io/?EIO=4&transport=websocket");
    EXPECT_EQ(Client(QUrl("https://127.0.0.1:5004/")).webSocketUrl().toString(),
              "wss://127.0.0.1:5004/socket.io/?EIO=4&transport=websocket");
}

TEST_F(SocketIoClientTest, EmitsAndReceivesEventsWithJsonPayloads)
{
    // Only the events decide here: a connection attempt that a loaded machine slows past a short
    // time-out would fail and be retried, and the log would no longer read "connect" alone.
    ClientOptions options = quickOptions();
    options.timeout = std::chrono::minutes(10);
    Client client(peer.address(), options);
    EventLog log(client);
    QList<QJsonValue> echoes;
    QStringList order;
    // Two handlers share one event name, and order records that both run, in the order they were
    // registered.
    client.on("echo", [&](const QJsonValue& v) { echoes << v; order << "first"; });
    client.on("echo", [&](const QJsonValue&) { order << "second"; });
    QList<QJsonValue> bare;
    client.on("bare", [&](const QJsonValue& v) { bare << v; });

    // Emitted before the connection stands: waits and goes out once connected.
    client.emitEvent("echo", QJsonObject{{"early", true}});
    client.open();
    ASSERT_TRUE(waitUntil([&] { return client.isConnected(); }, 120000));
    EXPECT_FALSE(client.id().isEmpty());

    const QJsonObject payload{{"room_id", "r1"}, {"count", -3}, {"nickname", u"写手"_s},
                              {"users", QJsonArray{1, "two", QJsonObject{{"ready", 1}}}}, {"password", QJsonValue::Null}};
    client.emitEvent("echo", payload);
    client.emitEvent("bare");
    ASSERT_TRUE(waitUntil([&] { return echoes.size() == 2 && bare.size() == 1; }, 120000));
    EXPECT_EQ(echoes[0], QJsonObject({{"early", true}}));
    EXPECT_EQ(echoes[1], payload);
    // An event sent without a payload arrives as undefined, which is distinct from the JSON null
    // that the password field above must keep.
    EXPECT_TRUE(bare[0].isUndefined());
    // Two echoes times two handlers: both handlers finish with the first event before the second
    // event is handed out.
    EXPECT_EQ(order, (QStringList{"first", "second", "first", "second"}));
    EXPECT_EQ(log.lines, QStringList{"connect"});

    // Without handlers the event is dropped quietly.
    client.off("echo");
    client.emitEvent("echo", 1);
    client.emitEvent("bare");
    // Events keep their order on the connection, so once this later "bare" is back, the reply to
    // the echo before it has already come and been dropped.
    ASSERT_TRUE(waitUntil([&] { return bare.size() == 2; }, 120000));
    EXPECT_EQ(echoes.size(), 2);
}

TEST_F(SocketIoClientTest, ServerErrorEventIsAnOrdinaryEvent)
{
    Client client(peer.address(), quickOptions());
    // Watches the client's own error signal, to show that a server event that happens to be named
    // "error" reaches the handler and not this signal.
    QSignalSpy engineErrors(&client, &Client::engineError);
    QJsonValue received;
    client.on("error", [&](const QJsonValue& v) { received = v; });
    client.open();
    ASSERT_TRUE(waitUntil([&] { return client.isConnected(); }));
    client.emitEvent("please_send_error", u"房间不存在"_s);
    ASSERT_TRUE(waitUntil([&] { return received.isObject(); }));
    EXPECT_EQ(received.toObject().value("message").toString(), u"房间不存在"_s);
    EXPECT_EQ(engineErrors.count(), 0);
    EXPECT_TRUE(client.isConnected());
}

TEST_F(SocketIoClientTest, ServerInitiatedDisconnectIsNotRetried)
{
    Client client(peer.address(), quickOptions());
    EventLog log(client);
    client.open();
    ASSERT_TRUE(waitUntil([&] { return client.isConnected(); }));
    client.emitEvent("please_disconnect");
    ASSERT_TRUE(waitUntil([&] { return !log.lines.isEmpty() && log.lines.last().startsWith("disconnect"); }));
    // The reason tells that the server ended the session on purpose. Unlike a lost transport, that
    // must not start a reconnect attempt, and the state goes straight to Closed.
    EXPECT_EQ(log.lines, (QStringList{"connect", "disconnect:io server disconnect"}));
    EXPECT_EQ(client.state(), Client::State::Closed);
    EXPECT_TRUE(client.id().isEmpty());
}

TEST_F(SocketIoClientTest, ReconnectsAfterTheServerRestartsAndSendsWhatWaited)
{
    Client client(peer.address(), quickOptions());
    EventLog log(client);
    QList<QJsonValue> echoes;
    client.on("echo", [&](const QJsonValue& v) { echoes << v; });
    client.open();
    ASSERT_TRUE(waitUntil([&] { return client.isConnected(); }));
    // Kept for comparison, as the session after the restart must have a new id.
    const QString firstId = client.id();

    // Stopping the peer cuts the transport without a Socket.IO disconnect, so the reason is
    // "transport close" and the client goes on to retry.
    peer.stop();
    ASSERT_TRUE(waitUntil([&] { return log.count("disconnect:transport close") == 1; }));
    EXPECT_FALSE(client.isConnected());
    // While the server is down the attempts fail and are tried again.
    ASSERT_TRUE(waitUntil([&] { return log.countStartingWith("connect_error:") >= 2; }));
    // Emitted with no connection standing, so the event has to wait inside the client through the
    // failed attempts.
    client.emitEvent("echo", u"离线时发送"_s);

    // The client keeps the address it was built with, so the peer has to come back on the same
    // port.
    const auto restarted = peer.start();
    ASSERT_TRUE(restarted.ok()) << restarted.error().toStdString();
    ASSERT_TRUE(waitUntil([&] { return log.count("connect") == 2; }));
    EXPECT_TRUE(client.isConnected());
    EXPECT_NE(client.id(), firstId);
    ASSERT_TRUE(waitUntil([&] { return echoes.size() == 1; }));
    EXPECT_EQ(echoes[0], u"离线时发送"_s);

    // Each failed attempt is announced; the successful one reports how many it took, then connects.
    const int attempts = log.countStartingWith("reconnect_attempt:");
    // How many attempts it takes depends on timing, so the number is read from the log. If it
    // holds four attempt lines, it must end in "reconnect:4" and then "connect".
    EXPECT_GE(attempts, 2);
    EXPECT_EQ(log.lines.mid(log.lines.size() - 2),
              (QStringList{"reconnect:" + QString::number(attempts), "connect"}));
    EXPECT_EQ(log.count("reconnect_failed"), 0);
}

TEST(SocketIoHeartbeatTest, AnswersTheServersPings)
{
    // A generous ping timeout: on a loaded machine the server must not drop the client before the
    // five pongs; a client that never answers still gets no pong counted.
    SocketIoPeer peer(SocketIoPeer::Options{50, 3000});
    const auto started = peer.start();
    ASSERT_TRUE(started.ok()) << started.error().toStdString();
    Client client(peer.address(), quickOptions());
    EventLog log(client);
    int pongs = 0;
    // Each answer below five triggers the next question, so the count is polled through the events
    // themselves, without a timer.
    client.on("pong_count", [&](const QJsonValue& v) {
        pongs = v.toObject().value("count").toInt();
        if (pongs < 5)
            client.emitEvent("count_pongs");
    });
    client.open();
    // Sent before the connection stands; it waits in the client and starts the round of questions
    // once connected.
    client.emitEvent("count_pongs");
    // Five pongs at 50 ms intervals, and no disconnect on the way.
    ASSERT_TRUE(waitUntil([&] { return pongs >= 5; }));
    EXPECT_EQ(log.lines, QStringList{"connect"});
}

TEST(SocketIoTimeoutTest, ServerThatNeverAnswersTimesOutAndGivesUpAfterTheAttempts)
{
    // Accepts connections and never says a word.
    QTcpServer silent;
    // Port 0 lets the system choose a free port, which serverPort() reports below.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    QList<QTcpSocket*> accepted;
    // Taking the connections over makes them countable. The sockets remain children of the server
    // and are deleted with it.
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (silent.hasPendingConnections())
            accepted << silent.nextPendingConnection();
    });

    ClientOptions options = quickOptions();
    options.timeout = 150ms;
    // The limit counts retries only, so the first connection comes on top of these two.
    options.reconnectionAttempts = 2;
    Client client(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort())), options);
    EventLog log(client);
    client.open();
    ASSERT_TRUE(waitUntil([&] { return log.count("reconnect_failed") == 1; }));
    // The TCP connection itself succeeds each time; it is the missing handshake that runs into the
    // 150 ms. The failure after the second retry ends in "reconnect_failed" instead of a third
    // attempt.
    EXPECT_EQ(log.lines, (QStringList{"connect_error:timeout", "reconnect_attempt:1", "connect_error:timeout",
                                      "reconnect_attempt:2", "connect_error:timeout", "reconnect_failed"}));
    EXPECT_EQ(client.state(), Client::State::Closed);
    // One first connection plus two retries.
    EXPECT_EQ(accepted.size(), 3);
}

namespace {

// A hand-driven Engine.IO server: it opens sessions with the given ping settings, accepts the
// namespace and then only does what the test tells it (it never pings by itself).
class ScriptedEngineServer {
public:
    // Listens on a free port at once, so address() is valid after construction. Both ping values
    // are in milliseconds and are passed to each client in the opening frame.
    explicit ScriptedEngineServer(int pingInterval, int pingTimeout)
        : _server(QStringLiteral("scripted"), QWebSocketServer::NonSecureMode)
    {
        _server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&_server, &QWebSocketServer::newConnection, [this, pingInterval, pingTimeout] {
            QWebSocket* ws = _server.nextPendingConnection();
            sockets << ws;
            QObject::connect(ws, &QWebSocket::textMessageReceived, [this, ws](const QString& frame) {
                received << frame;
                // In "40" the 4 marks an Engine.IO message and the 0 a Socket.IO connect to the
                // default namespace. The reply takes its number from the connections so far, so
                // the first session is "s1" and the one after a reconnect "s2".
                if (frame == u"40")
                    ws->sendTextMessage(QStringLiteral("40{\"sid\":\"s%1\"}").arg(sockets.size()));
            });
            // The leading 0 marks the Engine.IO open packet. The client waits for it before asking
            // for the namespace, so it goes out as soon as the socket is there.
            ws->sendTextMessage(QStringLiteral("0{\"sid\":\"e%1\",\"upgrades\":[],\"pingInterval\":%2,\"pingTimeout\":%3,\"maxPayload\":1000000}")
                                    .arg(sockets.size()).arg(pingInterval).arg(pingTimeout));
        });
    }
    // The server hands its connections over: they are ours to delete.
    ~ScriptedEngineServer() { qDeleteAll(sockets); }
    QUrl address() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(_server.serverPort())); }

    // In order of connection. Closed sockets stay in the list, so its size numbers the sessions.
    QList<QWebSocket*> sockets;
    QStringList received;

private:
    QWebSocketServer _server;
};

} // namespace

TEST(SocketIoHeartbeatTest, SilentServerIsDroppedAfterPingIntervalAndTimeoutThenRetried)
{
    ScriptedEngineServer server(100, 100);
    Client client(server.address(), quickOptions());
    EventLog log(client);
    client.open();
    ASSERT_TRUE(waitUntil([&] { return client.isConnected(); }));
    EXPECT_EQ(client.id(), "s1");

    // A ping keeps the session: the client answers with a pong.
    server.sockets[0]->sendTextMessage("2");
    // 2 is the Engine.IO ping and 3 the pong. The list also holds the earlier "40", so it is
    // searched and not compared.
    ASSERT_TRUE(waitUntil([&] { return server.received.contains("3"); }));

    // Then silence: after 100 + 100 ms without a ping the session is taken as lost.
    ASSERT_TRUE(waitUntil([&] { return log.count("disconnect:ping timeout") == 1; }));
    ASSERT_TRUE(waitUntil([&] { return log.count("connect") == 2; }));
    // Only the first four lines are fixed: the server is silent in the second session too, so that
    // one may time out as well and add more lines.
    EXPECT_EQ(log.lines.mid(0, 4), (QStringList{"connect", "disconnect:ping timeout", "reconnect_attempt:1", "reconnect:1"}));
    EXPECT_EQ(client.id(), "s2");
}

TEST(SocketIoRobustnessTest, NonsenseFromTheServerIsIgnored)
{
    // With 25 + 20 seconds allowed between pings, a server that never pings cannot cause a
    // time-out during this test.
    ScriptedEngineServer server(25000, 20000);
    Client client(server.address(), quickOptions());
    EventLog log(client);
    QList<QJsonValue> events;
    client.on("news", [&](const QJsonValue& v) { events << v; });
    client.open();
    ASSERT_TRUE(waitUntil([&] { return client.isConnected(); }));

    QWebSocket* ws = server.sockets[0];
    // The prefix 42 marks an event, which needs a list whose first entry is the name as a string.
    // So "42{}", "42[]" and "42[1,2]" fail in different ways, "42/other," belongs to another
    // namespace, and the frame starting with 0 is a second open packet in a running session.
    for (const char* frame : {"", "9", "x", "4", "42", "42[", "42{}", "42[]", "42[1,2]", "45-[\"news\",{}]",
                              "42/other,[\"news\",1]", "43[\"news\"]", "0{\"sid\":\"again\"}", "6", "5"})
        ws->sendTextMessage(QString::fromLatin1(frame));
    ws->sendBinaryMessage(QByteArray("\x04\x01\x02", 3));
    ws->sendTextMessage(R"(42["news",{"title":"ok"}])");
    // The digits between 42 and the bracket are an acknowledgement id, here 12. The event must be
    // delivered all the same.
    ws->sendTextMessage(R"(4212["news","with ack id"])");
    // Frames arrive in the order sent, so once these two events are in, the nonsense before them
    // has been handled as well.
    ASSERT_TRUE(waitUntil([&] { return events.size() == 2; }));
    EXPECT_EQ(events[0], QJsonObject({{"title", "ok"}}));
    EXPECT_EQ(events[1], "with ack id");
    EXPECT_TRUE(client.isConnected());
    EXPECT_EQ(log.lines, QStringList{"connect"});
}

TEST_F(SocketIoClientTest, CloseLeavesTheServerAndDisposeDropsTheHandlers)
{
    Client client(peer.address(), quickOptions());
    EventLog log(client);
    int oldHandlerCalls = 0;
    client.on("echo", [&](const QJsonValue&) { ++oldHandlerCalls; });
    client.open();
    ASSERT_TRUE(waitUntil([&] { return client.isConnected(); }));

    client.close();
    // Checked without waiting, so close() must have emitted the signal and set the state before it
    // returned.
    EXPECT_EQ(log.lines, (QStringList{"connect", "disconnect:io client disconnect"}));
    EXPECT_EQ(client.state(), Client::State::Closed);
    client.close();   // a second close does nothing
    EXPECT_EQ(log.lines.size(), 2);

    // Drops the handlers, yet the client stays usable: new handlers can be added and it can be
    // opened again.
    client.dispose();
    QList<QJsonValue> echoes;
    client.on("echo", [&](const QJsonValue& v) { echoes << v; });
    client.open();
    client.emitEvent("echo", 7);
    ASSERT_TRUE(waitUntil([&] { return echoes.size() == 1; }));
    EXPECT_EQ(oldHandlerCalls, 0);
    // Opening again by hand is a fresh connection and must not be announced as a reconnect
    // attempt.
    EXPECT_EQ(log.count("reconnect_attempt:1"), 0);
}

TEST_F(SocketIoClientTest, HandlerMayCloseOrDestroyTheClient)
{
    // Allocated on the heap because its own handler deletes it.
    auto* client = new Client(peer.address(), quickOptions());
    QPointer<Client> guard(client);
    int later = 0;
    // Deletes the client while it is still handing out the event. After this returns the client
    // must touch none of its members and must not go on to the second handler.
    client->on("echo", [&](const QJsonValue&) { delete client; });
    client->on("echo", [&](const QJsonValue&) { ++later; });
    client->open();
    client->emitEvent("echo", 1);
    // Waits on the guard, which turns null on deletion, as the raw pointer may no longer be used.
    ASSERT_TRUE(waitUntil([&] { return guard.isNull(); }));
    EXPECT_EQ(later, 0);

    // Closing from the connect handler stops the session there.
    Client other(peer.address(), quickOptions());
    EventLog log(other);
    // Connected after the log's own slot, and Qt runs slots in the order of connection. So
    // "connect" is recorded before close() adds its "disconnect" line.
    QObject::connect(&other, &Client::connected, [&] { other.close(); });
    other.open();
    ASSERT_TRUE(waitUntil([&] { return log.lines.size() >= 2; }));
    EXPECT_EQ(log.lines, (QStringList{"connect", "disconnect:io client disconnect"}));
    EXPECT_EQ(other.state(), Client::State::Closed);
}
