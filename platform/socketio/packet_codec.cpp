/*
 * Translates between websocket text frames and typed packets on two nested levels: the first digit
 * of a frame is the Engine.IO type, and the text of a Message starts with a second digit, the
 * Socket.IO type. The client passes a received frame through parseEngine, then gives the remainder
 * to parseOpen or parseSocket. Outgoing packets take the reverse path, encodeSocket wrapped by
 * encodeEngine. No state is kept between calls, and malformed input comes back as a failure
 * result.
 */
#include "platform/socketio/packet_codec.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace platform::socketio {

Result<EnginePacket> PacketCodec::parseEngine(const QString& frame)
{
    // The range check comes first because the digit is cast straight to the enum below.
    if (frame.isEmpty() || frame[0] < u'0' || frame[0] > u'6')
        return Result<EnginePacket>::failure(QStringLiteral("unknown Engine.IO packet"));
    return EnginePacket{EnginePacketType(frame[0].unicode() - u'0'), frame.mid(1)};
}

QString PacketCodec::encodeEngine(EnginePacketType type, const QString& data)
{
    return QString::number(int(type)) + data;
}

Result<SocketPacket> PacketCodec::parseSocket(const QString& data)
{
    if (data.isEmpty() || data[0] < u'0' || data[0] > u'6')
        return Result<SocketPacket>::failure(QStringLiteral("unknown Socket.IO packet"));
    SocketPacket packet{SocketPacketType(data[0].unicode() - u'0'), QStringLiteral("/"), std::nullopt, QJsonValue(QJsonValue::Undefined)};
    qsizetype i = 1;
    if (packet.type == SocketPacketType::BinaryEvent || packet.type == SocketPacketType::BinaryAck)
        return Result<SocketPacket>::failure(QStringLiteral("binary Socket.IO packets are not supported"));
    // In 2/admin,7["x"] the namespace is "/admin" and i moves to 8, just past the comma; the id 7
    // follows and the JSON starts at 9. Without a comma the whole remainder is the namespace.
    if (i < data.size() && data[i] == u'/') {
        const qsizetype comma = data.indexOf(u',', i);
        const qsizetype end = comma < 0 ? data.size() : comma;
        packet.nsp = data.mid(i, end - i);
        i = comma < 0 ? data.size() : comma + 1;
    }
    // Eighteen digits always fit in a qint64. A nineteenth is left to the JSON parser, which
    // rejects the packet.
    qsizetype digits = i;
    // ASCII digits only: QChar::isDigit() also takes other scripts' digits, which do not parse.
    while (digits < data.size() && data[digits] >= u'0' && data[digits] <= u'9' && digits - i < 18)
        ++digits;
    if (digits > i) {
        packet.id = data.mid(i, digits - i).toLongLong();
        i = digits;
    }
    if (i < data.size()) {
        QJsonParseError error;
        // QJsonDocument takes only arrays and objects, which is all Socket.IO puts here.
        const QJsonDocument doc = QJsonDocument::fromJson(data.mid(i).toUtf8(), &error);
        if (error.error != QJsonParseError::NoError)
            return Result<SocketPacket>::failure(QStringLiteral("invalid JSON in Socket.IO packet: ") + error.errorString());
        packet.data = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    }
    // Client::onEvent takes the first argument as the name without checking, so it relies on this
    // test.
    if (packet.type == SocketPacketType::Event) {
        const QJsonArray args = packet.data.toArray();
        if (!packet.data.isArray() || args.isEmpty() || !args.first().isString())
            return Result<SocketPacket>::failure(QStringLiteral("Socket.IO event without a name"));
    }
    if (packet.type == SocketPacketType::Ack && !packet.data.isArray())
        return Result<SocketPacket>::failure(QStringLiteral("Socket.IO acknowledgement without arguments"));
    return packet;
}

QString PacketCodec::encodeSocket(const SocketPacket& packet)
{
    QString out = QString::number(int(packet.type));
    if (!packet.nsp.isEmpty() && packet.nsp != u'/')
        out += packet.nsp + u',';
    if (packet.id)
        out += QString::number(*packet.id);
    if (packet.data.isArray())
        out += QString::fromUtf8(QJsonDocument(packet.data.toArray()).toJson(QJsonDocument::Compact));
    else if (packet.data.isObject())
        out += QString::fromUtf8(QJsonDocument(packet.data.toObject()).toJson(QJsonDocument::Compact));
    return out;
}

Result<OpenHandshake> PacketCodec::parseOpen(const QString& data)
{
    // Text that does not parse gives an empty object, so its fields read as "" and 0 and fail the
    // test below.
    const QJsonDocument doc = QJsonDocument::fromJson(data.toUtf8());
    const QJsonObject o = doc.object();
    OpenHandshake h{o.value(u"sid").toString(), o.value(u"pingInterval").toInt(), o.value(u"pingTimeout").toInt()};
    if (!doc.isObject() || h.sid.isEmpty() || h.pingInterval <= 0 || h.pingTimeout <= 0)
        return Result<OpenHandshake>::failure(QStringLiteral("invalid Engine.IO open packet"));
    return h;
}

QString PacketCodec::encodeControl(SocketPacketType type)
{
    return encodeEngine(EnginePacketType::Message, encodeSocket({type, QStringLiteral("/"), std::nullopt, QJsonValue(QJsonValue::Undefined)}));
}

QString PacketCodec::encodeEvent(const QString& event, const QJsonValue& payload)
{
    QJsonArray args{event};
    // Appending an undefined value would send an extra null argument. With payload {"a":1}, event
    // "chat" becomes 42["chat",{"a":1}]; without one, 42["chat"].
    if (!payload.isUndefined())
        args.append(payload);
    return encodeEngine(EnginePacketType::Message, encodeSocket({SocketPacketType::Event, QStringLiteral("/"), std::nullopt, args}));
}

} // namespace platform::socketio
