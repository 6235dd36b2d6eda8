#pragma once
// The text packets of Engine.IO 4 and of Socket.IO 5 inside them, as they travel over a websocket
// (one packet a frame). Binary packets are not supported.
//
// Engine.IO: one digit for the type, then the data: "0{...}" open, "1" close, "2" ping, "3" pong,
// "4..." message, "5" upgrade, "6" noop.
// Socket.IO (inside a message): one digit for the type, an optional "/namespace," (absent for
// "/"), an optional acknowledgement id, then JSON: "0" connect, "1" disconnect, "2" event,
// "3" ack, "4" connect error, "5" and "6" their binary forms.
// Memory: a frame is at most the client's kMaxIncomingFrameBytes (4 MiB); a parsed packet takes a
// fixed multiple of its frame.
#include "platform/core/result.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace platform::socketio {

enum class EnginePacketType { Open = 0, Close = 1, Ping = 2, Pong = 3, Message = 4, Upgrade = 5, Noop = 6 };

struct EnginePacket {
    EnginePacketType type;
    QString data;
};

enum class SocketPacketType { Connect = 0, Disconnect = 1, Event = 2, Ack = 3, ConnectError = 4, BinaryEvent = 5, BinaryAck = 6 };

struct SocketPacket {
    SocketPacketType type;
    QString nsp = QStringLiteral("/");
    std::optional<qint64> id;
    QJsonValue data{QJsonValue::Undefined};   // undefined when the packet has none
};

// What the open packet tells the client.
struct OpenHandshake {
    QString sid;
    int pingInterval = 0;   // ms between the server's pings
    int pingTimeout = 0;    // ms the server allows for the pong, and the client for the next ping
};

class PacketCodec {
public:
    static Result<EnginePacket> parseEngine(const QString& frame);
    static QString encodeEngine(EnginePacketType type, const QString& data = {});

    static Result<SocketPacket> parseSocket(const QString& data);
    static QString encodeSocket(const SocketPacket& packet);

    static Result<OpenHandshake> parseOpen(const QString& data);
    // The message frame of a packet without data for "/": "40" connect, "41" disconnect.
    static QString encodeControl(SocketPacketType type);
    // The message frame of an event: 42["name",payload] (no payload when it is undefined).
    static QString encodeEvent(const QString& event, const QJsonValue& payload);
};

} // namespace platform::socketio
