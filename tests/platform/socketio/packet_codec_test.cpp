/*
 * Checks the text form of Engine.IO and Socket.IO packets in both directions, against literal
 * strings. The encoders return finished text that is compared whole. The parsers return a result
 * that is asked ok() first and is then read like a pointer, so a refused packet shows up as a
 * result that is not ok. The calls are static and share no state, so the tests are independent of
 * one another.
 */
#include "platform/socketio/packet_codec.h"

#include <QJsonObject>
#include <gtest/gtest.h>

using namespace platform::socketio;
using namespace Qt::StringLiterals;

TEST(SocketIoPacketCodecTest, EncodesWhatTheClientSends)
{
    EXPECT_EQ(PacketCodec::encodeEngine(EnginePacketType::Pong), "3");
    // The leading 4 is the Engine.IO message type and the next digit the Socket.IO type, so
    // connect (0) becomes "40" and an event (2) starts with "42".
    EXPECT_EQ(PacketCodec::encodeControl(SocketPacketType::Connect), "40");
    EXPECT_EQ(PacketCodec::encodeControl(SocketPacketType::Disconnect), "41");
    EXPECT_EQ(PacketCodec::encodeEvent("type", QJsonObject{{"count", -3}}), R"(42["type",{"count":-3}])");
    // An undefined payload drops the second array element altogether; it is not written as null.
    EXPECT_EQ(PacketCodec::encodeEvent("ready", QJsonValue(QJsonValue::Undefined)), R"(42["ready"])");
    EXPECT_EQ(PacketCodec::encodeEvent("send_message", QJsonObject{{"message", u"你好，\"世界\""_s}}),
              u"42[\"send_message\",{\"message\":\"你好，\\\"世界\\\"\"}]"_s);
    // encodeSocket leaves out the Engine.IO digit. The comma ends the namespace, which keeps the
    // id 7 from being read as part of "/chat".
    EXPECT_EQ(PacketCodec::encodeSocket({SocketPacketType::Event, "/chat", 7, QJsonArray{"x"}}), R"(2/chat,7["x"])");
}

TEST(SocketIoPacketCodecTest, ParsesWhatTheServerSends)
{
    // The inputs start at the Socket.IO digit, with the Engine.IO 4 already taken off. Only the
    // first digit is the type: "215[...]" is type 2 with id 15, and "32[true]" is type 3 with id
    // 2. Without a namespace in the text, "/" is expected.
    const struct {
        const char* name;
        QString data;
        SocketPacketType type;
        QString nsp;
        std::optional<qint64> id;
        QJsonValue payload;
    } cases[] = {
        {"namespace connect with sid", R"(0{"sid":"abc"})", SocketPacketType::Connect, "/", std::nullopt, QJsonObject{{"sid", "abc"}}},
        {"namespace disconnect", "1", SocketPacketType::Disconnect, "/", std::nullopt, QJsonValue(QJsonValue::Undefined)},
        {"event", R"(2["new_message",{"message":"hi"}])", SocketPacketType::Event, "/", std::nullopt,
         QJsonArray{"new_message", QJsonObject{{"message", "hi"}}}},
        {"event with ack id", R"(215["a"])", SocketPacketType::Event, "/", 15, QJsonArray{"a"}},
        {"event of another namespace", R"(2/admin,["a",1])", SocketPacketType::Event, "/admin", std::nullopt, QJsonArray{"a", 1}},
        {"namespace with ack id", R"(2/admin,3["a"])", SocketPacketType::Event, "/admin", 3, QJsonArray{"a"}},
        {"connect error", R"(4{"message":"Not authorized"})", SocketPacketType::ConnectError, "/", std::nullopt,
         QJsonObject{{"message", "Not authorized"}}},
        {"ack", R"(32[true])", SocketPacketType::Ack, "/", 2, QJsonArray{true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto p = PacketCodec::parseSocket(c.data);
        // An assertion and not an expectation, because the lines below dereference the result.
        ASSERT_TRUE(p.ok()) << p.error().toStdString();
        EXPECT_EQ(p->type, c.type);
        EXPECT_EQ(p->nsp, c.nsp);
        EXPECT_EQ(p->id, c.id);
        EXPECT_EQ(p->data, c.payload);
    }
}

TEST(SocketIoPacketCodecTest, RefusesMalformedPackets)
{
    // An event needs an array that begins with a string name, which rules out "2{}", "2[]" and
    // "2[1]"; an acknowledgement needs an array as well.
    for (const char* data : {"", "7", "x", "2", "2[", "2{}", "2[]", "2[1]", "3{}", "5-[\"a\"]", "6-0[]", "0{broken"}) {
        SCOPED_TRACE(data);
        EXPECT_FALSE(PacketCodec::parseSocket(QString::fromLatin1(data)).ok());
    }
    for (const char* frame : {"", "7", "a"}) {
        SCOPED_TRACE(frame);
        EXPECT_FALSE(PacketCodec::parseEngine(QString::fromLatin1(frame)).ok());
    }
}

// Digits of other scripts ("٣", "３") were taken into the acknowledgement id, which then did not
// parse and became 0: the packet read as an acknowledgement request it never made.
TEST(SocketIoPacketCodecTest, OnlyAsciiDigitsMakeAnAckId)
{
    // Both characters count as digits for QChar::isDigit, so the parser has to compare with '0' to
    // '9'. The rest of the packet is well formed, which leaves that character as the only ground
    // for refusal.
    for (const QString& data : {QStringLiteral("2\u0663[\"a\"]"), QStringLiteral("2\uFF13[\"a\"]")}) {
        SCOPED_TRACE(data.toStdString());
        EXPECT_FALSE(PacketCodec::parseSocket(data).ok());
    }
}

TEST(SocketIoPacketCodecTest, ReadsTheOpenHandshake)
{
    const auto open = PacketCodec::parseOpen(R"({"sid":"lv_VI97HAXpY6yYWAAAC","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})");
    ASSERT_TRUE(open.ok());
    EXPECT_EQ(open->sid, "lv_VI97HAXpY6yYWAAAC");
    EXPECT_EQ(open->pingInterval, 25000);
    EXPECT_EQ(open->pingTimeout, 20000);
    // Both intervals must be present, be numbers and not be negative, and the sid must not be
    // empty; "25000" as a string is not converted.
    for (const char* bad : {"", "[]", R"({"sid":"x"})", R"({"sid":"","pingInterval":1,"pingTimeout":1})",
                            R"({"sid":"x","pingInterval":-5,"pingTimeout":1})", R"({"sid":"x","pingInterval":"25000","pingTimeout":1})"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(PacketCodec::parseOpen(QString::fromLatin1(bad)).ok());
    }
}
