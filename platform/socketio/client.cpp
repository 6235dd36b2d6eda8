#include "platform/socketio/client.h"

#include "platform/socketio/packet_codec.h"

#include <QDebug>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QUrlQuery>
#include <QWebSocket>

namespace platform::socketio {

namespace {

// The largest websocket frame or message taken from the server.
constexpr quint64 kMaxIncomingFrameBytes = 4 * 1024 * 1024;

Backoff::Random randomOrDefault(const Backoff::Random& random)
{
    if (random)
        return random;
    return [] { return QRandomGenerator::global()->generateDouble(); };
}

} // namespace

Client::Client(const QUrl& baseAddress, ClientOptions options, QObject* parent)
    : QObject(parent)
    , _base(baseAddress)
    , _options(std::move(options))
    , _backoff(_options.reconnectionDelay, _options.reconnectionDelayMax, _options.randomizationFactor,
               randomOrDefault(_options.random))
{
    for (QTimer* t : {&_connectTimer, &_pingTimer, &_reconnectTimer})
        t->setSingleShot(true);
    connect(&_connectTimer, &QTimer::timeout, this, [this] { attemptFailed(QStringLiteral("timeout")); });
    connect(&_pingTimer, &QTimer::timeout, this, [this] { lost(QStringLiteral("ping timeout")); });
    connect(&_reconnectTimer, &QTimer::timeout, this, [this] {
        _reconnecting = true;
        const QPointer<Client> self(this);
        const quint64 epoch = _epoch;
        Q_EMIT reconnectAttempt(_backoff.attempts());
        if (self && epoch == _epoch)
            startAttempt();
    });
}

Client::~Client()
{
    stopTimers();
    dropSocket(false);
}

QUrl Client::webSocketUrl() const
{
    QUrl url;
    const QString scheme = _base.scheme().toLower();
    url.setScheme(scheme == u"https" || scheme == u"wss" ? QStringLiteral("wss") : QStringLiteral("ws"));
    url.setHost(_base.host());
    url.setPort(_base.port());
    QString path = _options.path.isEmpty() ? QStringLiteral("/socket.io") : _options.path;
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    if (!path.endsWith(u'/'))
        path += u'/';
    url.setPath(path);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("EIO"), QStringLiteral("4"));
    query.addQueryItem(QStringLiteral("transport"), QStringLiteral("websocket"));
    url.setQuery(query);
    return url;
}

void Client::open()
{
    if (_state != State::Closed)
        return;
    ++_epoch;
    _backoff.reset();
    _reconnecting = false;
    startAttempt();
}

void Client::close()
{
    ++_epoch;
    stopTimers();
    const bool wasConnected = _state == State::Connected;
    if (wasConnected)
        sendFrame(PacketCodec::encodeControl(SocketPacketType::Disconnect));
    dropSocket(true);
    _sendBuffer.clear();
    _sid.clear();
    _state = State::Closed;
    _reconnecting = false;
    _backoff.reset();
    if (wasConnected)
        Q_EMIT disconnected(QStringLiteral("io client disconnect"));
}

void Client::dispose()
{
    offAll();
    close();
}

void Client::emitEvent(const QString& event, const QJsonValue& payload)
{
    const QString frame = PacketCodec::encodeEvent(event, payload);
    if (_state == State::Connected)
        sendFrame(frame);
    else
        _sendBuffer.append(frame);
}

void Client::on(const QString& event, Handler handler)
{
    _handlers[event].append(std::move(handler));
}

void Client::off(const QString& event)
{
    _handlers.remove(event);
}

void Client::offAll()
{
    _handlers.clear();
}

void Client::startAttempt()
{
    dropSocket(false);
    _state = State::Connecting;
    _engineOpen = false;
    _sid.clear();
    // No parent: the socket is deleted later, never in the middle of one of its own signals (a
    // handler may destroy the client while a frame is being delivered).
    _socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest);
    // Our packets are small JSON texts; a server cannot make the client hold a larger frame.
    _socket->setMaxAllowedIncomingMessageSize(kMaxIncomingFrameBytes);
    _socket->setMaxAllowedIncomingFrameSize(kMaxIncomingFrameBytes);
    connect(_socket, &QWebSocket::textMessageReceived, this, &Client::onTextFrame);
    connect(_socket, &QWebSocket::disconnected, this, [this] { lost(QStringLiteral("transport close")); });
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    connect(_socket, &QWebSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
#else
    connect(_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this](QAbstractSocket::SocketError error) {
#endif
        // The server going away is a close, reported by the disconnected signal that follows.
        if (error == QAbstractSocket::RemoteHostClosedError)
            return;
        const QString message = _socket ? _socket->errorString() : QString();
        const QPointer<Client> self(this);
        const quint64 epoch = _epoch;
        Q_EMIT engineError(message);
        if (self && epoch == _epoch)
            lost(_state == State::Connected ? QStringLiteral("transport error") : message);
    });
    _connectTimer.start(_options.timeout);
    _socket->open(webSocketUrl());
}

void Client::onTextFrame(const QString& frame)
{
    const auto packet = PacketCodec::parseEngine(frame);
    if (!packet) {
        qDebug() << "socket.io: ignored a frame:" << packet.error();
        return;
    }
    switch (packet->type) {
    case EnginePacketType::Open: {
        if (_engineOpen)
            return;
        const auto handshake = PacketCodec::parseOpen(packet->data);
        if (!handshake) {
            attemptFailed(handshake.error());
            return;
        }
        _engineOpen = true;
        _pingWindow = handshake->pingInterval + handshake->pingTimeout;
        _pingTimer.start(_pingWindow);
        sendFrame(PacketCodec::encodeControl(SocketPacketType::Connect));
        return;
    }
    case EnginePacketType::Close:
        lost(QStringLiteral("transport close"));
        return;
    case EnginePacketType::Ping:
        if (_engineOpen) {
            _pingTimer.start(_pingWindow);
            sendFrame(PacketCodec::encodeEngine(EnginePacketType::Pong));
        }
        return;
    case EnginePacketType::Message:
        if (_engineOpen)
            onMessage(packet->data);
        return;
    case EnginePacketType::Pong:
    case EnginePacketType::Upgrade:
    case EnginePacketType::Noop:
        return;
    }
}

void Client::onMessage(const QString& data)
{
    const auto packet = PacketCodec::parseSocket(data);
    if (!packet) {
        qDebug() << "socket.io: ignored a packet:" << packet.error();
        return;
    }
    if (packet->nsp != u'/')
        return;
    switch (packet->type) {
    case SocketPacketType::Connect:
        if (_state == State::Connecting)
            onNamespaceConnected(packet->data);
        return;
    case SocketPacketType::Disconnect:
        if (_state == State::Connected)
            connectionLost(QStringLiteral("io server disconnect"), false);
        return;
    case SocketPacketType::Event:
        if (_state == State::Connected)
            onEvent(packet->data.toArray());
        return;
    case SocketPacketType::ConnectError: {
        if (_state != State::Connecting)
            return;
        // The server refused this client (a middleware said no): trying again would not help.
        const QJsonValue message = packet->data.isObject() ? packet->data.toObject().value(u"message") : packet->data;
        stopTimers();
        dropSocket(false);
        _state = State::Closed;
        _reconnecting = false;
        _backoff.reset();
        Q_EMIT connectError(message.isString() ? message.toString() : QStringLiteral("connection refused"));
        return;
    }
    case SocketPacketType::Ack:
    case SocketPacketType::BinaryEvent:
    case SocketPacketType::BinaryAck:
        return;
    }
}

void Client::onNamespaceConnected(const QJsonValue& data)
{
    _connectTimer.stop();
    _sid = data.toObject().value(u"sid").toString();
    _state = State::Connected;
    const bool wasReconnecting = std::exchange(_reconnecting, false);
    const int attempts = _backoff.attempts();
    _backoff.reset();
    // What was emitted while offline goes out first, in order.
    for (const QString& frame : std::exchange(_sendBuffer, {}))
        sendFrame(frame);
    const QPointer<Client> self(this);
    const quint64 epoch = _epoch;
    if (wasReconnecting) {
        Q_EMIT reconnected(attempts);
        if (!self || epoch != _epoch)
            return;
    }
    Q_EMIT connected();
}

void Client::onEvent(const QJsonArray& args)
{
    const QString name = args.first().toString();
    const QJsonValue payload = args.size() > 1 ? args.at(1) : QJsonValue(QJsonValue::Undefined);
    // A copy: a handler may add or remove handlers, or close the client.
    const QList<Handler> handlers = _handlers.value(name);
    const QPointer<Client> self(this);
    for (const Handler& handler : handlers) {
        handler(payload);
        if (!self)
            return;
    }
}

void Client::lost(const QString& reason)
{
    if (_state == State::Connected)
        connectionLost(reason, true);
    else if (_state == State::Connecting)
        attemptFailed(reason);
}

void Client::attemptFailed(const QString& message)
{
    if (_state != State::Connecting)
        return;
    stopTimers();
    dropSocket(false);
    _state = State::Closed;
    const QPointer<Client> self(this);
    const quint64 epoch = _epoch;
    Q_EMIT connectError(message);
    if (self && epoch == _epoch)
        scheduleReconnect();
}

void Client::connectionLost(const QString& reason, bool reconnect)
{
    stopTimers();
    dropSocket(false);
    _sid.clear();
    _state = State::Closed;
    const QPointer<Client> self(this);
    const quint64 epoch = _epoch;
    Q_EMIT disconnected(reason);
    if (reconnect && self && epoch == _epoch)
        scheduleReconnect();
}

void Client::scheduleReconnect()
{
    if (!_options.reconnection) {
        _reconnecting = false;
        return;
    }
    if (_options.reconnectionAttempts >= 0 && _backoff.attempts() >= _options.reconnectionAttempts) {
        _backoff.reset();
        _reconnecting = false;
        Q_EMIT reconnectFailed();
        return;
    }
    _state = State::WaitingToReconnect;
    _reconnectTimer.start(_backoff.next());
}

void Client::stopTimers()
{
    _connectTimer.stop();
    _pingTimer.stop();
    _reconnectTimer.stop();
}

void Client::dropSocket(bool graceful)
{
    if (!_socket)
        return;
    QWebSocket* socket = std::exchange(_socket, nullptr);
    socket->disconnect(this);
    _engineOpen = false;
    if (graceful && socket->state() == QAbstractSocket::ConnectedState) {
        // Let the close handshake (and the last packet) go out before the socket goes.
        connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
        socket->close();
        QTimer::singleShot(5000, socket, &QObject::deleteLater);
    } else {
        socket->abort();
        socket->deleteLater();
    }
}

void Client::sendFrame(const QString& frame)
{
    if (_socket)
        _socket->sendTextMessage(frame);
}

} // namespace platform::socketio
