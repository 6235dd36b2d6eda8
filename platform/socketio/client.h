#pragma once
// A Socket.IO client (Engine.IO 4, Socket.IO 5) on the websocket transport alone, for the default
// namespace "/". It connects to a base address (scheme, host and port; the Socket.IO path is an
// option), answers the server's pings, sends events with one JSON payload, hands received events to
// handlers by name, and reconnects by itself after the connection is lost, with the standard
// back-off. Everything runs on the thread that owns the client.
#include "platform/socketio/backoff.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>

class QWebSocket;

namespace platform::socketio {

struct ClientOptions {
    QString path = QStringLiteral("/socket.io");
    bool reconnection = true;
    int reconnectionAttempts = -1;                        // below 0: no limit
    std::chrono::milliseconds reconnectionDelay{1000};    // before the first attempt
    std::chrono::milliseconds reconnectionDelayMax{5000};
    double randomizationFactor = 0.5;
    std::chrono::milliseconds timeout{20000};             // for one attempt to connect
    Backoff::Random random;                               // unset: the system's generator
};

class Client : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const QJsonValue& payload)>;

    enum class State { Closed, Connecting, Connected, WaitingToReconnect };

    explicit Client(const QUrl& baseAddress, ClientOptions options = {}, QObject* parent = nullptr);
    ~Client() override;

    // Starts connecting; nothing while connecting or connected.
    void open();
    // Leaves the server (it is told) and stops reconnecting.
    void close();
    // close() and every handler dropped: the client is done with.
    void dispose();

    State state() const { return _state; }
    bool isConnected() const { return _state == State::Connected; }
    // The session id the server gave on connect; empty when not connected.
    QString id() const { return _sid; }
    QUrl webSocketUrl() const;

    // Sends an event with one JSON payload (none when it is undefined). While not connected the
    // event waits and goes out in order once the connection stands, as Socket.IO clients do.
    void emitEvent(const QString& event, const QJsonValue& payload = QJsonValue(QJsonValue::Undefined));

    // Handlers of the server's events, called in the order added with the event's first argument
    // (undefined when it has none).
    void on(const QString& event, Handler handler);
    void off(const QString& event);
    void offAll();

Q_SIGNALS:
    void connected();
    // An attempt to connect failed (also each failed reconnection attempt), or the server refused.
    void connectError(const QString& message);
    // A connection that stood is gone: "io server disconnect", "io client disconnect",
    // "ping timeout", "transport close" or "transport error".
    void disconnected(const QString& reason);
    // An error of the websocket below the Socket.IO session.
    void engineError(const QString& message);
    void reconnectAttempt(int attempt);
    void reconnected(int attempts);
    void reconnectFailed();

private:
    void startAttempt();
    void onTextFrame(const QString& frame);
    void onMessage(const QString& data);
    void onEvent(const QJsonArray& args);
    void onNamespaceConnected(const QJsonValue& data);
    // The transport went away: a failed attempt while connecting, a lost connection after.
    void lost(const QString& reason);
    void attemptFailed(const QString& message);
    void connectionLost(const QString& reason, bool reconnect);
    void scheduleReconnect();
    void dropSocket(bool graceful);
    void stopTimers();
    void sendFrame(const QString& frame);

    QUrl _base;
    ClientOptions _options;
    Backoff _backoff;
    State _state = State::Closed;
    bool _reconnecting = false;   // the current attempt is a reconnection
    bool _engineOpen = false;     // the open packet arrived on the current websocket
    // Changes whenever the owner opens or closes; a signal handler that did either ends what the
    // client was doing when it emitted.
    quint64 _epoch = 0;
    QString _sid;
    int _pingWindow = 0;          // ping interval + ping time-out of the server, ms
    QWebSocket* _socket = nullptr;
    QTimer _connectTimer;
    QTimer _pingTimer;
    QTimer _reconnectTimer;
    QStringList _sendBuffer;
    QHash<QString, QList<Handler>> _handlers;
};

} // namespace platform::socketio
