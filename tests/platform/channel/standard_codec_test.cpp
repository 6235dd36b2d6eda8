/*
 * Pins the binary form of the standard message codec and checks the method codec that uses the
 * same value encoding. One table of value and byte pairs is run in both directions, so encoder and
 * decoder are held to literal bytes and not merely to one another. Further tests look at the width
 * of the size prefix, nested containers and malformed messages, which have to decode to an empty
 * optional. The method tests then follow calls and reply envelopes through encoding and decoding,
 * with a few hand-written messages given straight to the decoder.
 */
#include "platform/channel/standard_message_codec.h"
#include "platform/channel/standard_method_codec.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::channel;

// Keeps the low eight bits of a value, so entries should lie between 0 and 255. Numbers and
// characters mix freely: {7, 1, 'a'} gives 07 01 61.
std::vector<uint8_t> bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> out;
    for (int v : values)
        out.push_back(uint8_t(v));
    return out;
}

// One row of the wire table: encoding the value must give exactly these bytes, and decoding them
// must give the value back. The name becomes part of the gtest case name, so it has to be unique
// in the table and made of letters, digits and underscores.
struct WireCase {
    const char* name;
    EncodableValue value;
    std::vector<uint8_t> wire;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of WireCase. A
// failing row is then reported by name instead of as a dump of the object.
void PrintTo(const WireCase& c, std::ostream* os)
{
    *os << c.name;
}

class StandardCodecWireTest : public ::testing::TestWithParam<WireCase> {};

TEST_P(StandardCodecWireTest, EncodesToTheWireFormAndBack)
{
    const auto& c = GetParam();
    EXPECT_EQ(StandardMessageCodec::encode(c.value), c.wire);
    auto decoded = StandardMessageCodec::decode(c.wire.data(), c.wire.size());
    ASSERT_TRUE(decoded.has_value());
    EXPECT_TRUE(*decoded == c.value);
}

// Numbers are little-endian: int32 -2 is fe ff ff ff after its type byte, and 1 << 40 sets the
// sixth of eight bytes. A string's size counts UTF-8 bytes, so one Chinese character has size 3.
// Padding follows the offset in the message: the double has 7 zero bytes to reach offset 8, the
// int32 list, after type and count, has 2 to reach offset 4.
INSTANTIATE_TEST_SUITE_P(
    Values, StandardCodecWireTest,
    ::testing::Values(
        WireCase{"Null", EncodableValue(), bytes({0})},
        WireCase{"True", EncodableValue(true), bytes({1})},
        WireCase{"False", EncodableValue(false), bytes({2})},
        WireCase{"Int32", EncodableValue(int32_t(-2)), bytes({3, 0xfe, 0xff, 0xff, 0xff})},
        WireCase{"Int64", EncodableValue(int64_t(1) << 40), bytes({4, 0, 0, 0, 0, 0, 1, 0, 0})},
        // A double is aligned to 8 bytes from the start of the message.
        WireCase{"DoubleAligned", EncodableValue(1.0), bytes({6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xf0, 0x3f})},
        WireCase{"Utf8String", EncodableValue(std::string("写")), bytes({7, 3, 0xe5, 0x86, 0x99})},
        WireCase{"Bytes", EncodableValue(std::vector<uint8_t>{9, 8}), bytes({8, 2, 9, 8})},
        WireCase{"Int32ListAligned", EncodableValue(std::vector<int32_t>{1}), bytes({9, 1, 0, 0, 1, 0, 0, 0})},
        WireCase{"List", EncodableValue(EncodableList{EncodableValue(true), EncodableValue()}), bytes({12, 2, 1, 0})},
        WireCase{"Map", EncodableValue(EncodableMap{{EncodableValue("a"), EncodableValue(false)}}),
                 bytes({13, 1, 7, 1, 'a', 2})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StandardCodecSizes, UseOneThreeOrFiveBytesAtTheBoundaries)
{
    struct Row {
        size_t length;
        size_t headerBytes;
    };
    // The rows sit on both sides of each change of width: 253 still has a one-byte prefix, 254 and
    // 65535 take three bytes, 65536 takes five.
    for (Row row : {Row{253, 1}, Row{254, 3}, Row{65535, 3}, Row{65536, 5}}) {
        SCOPED_TRACE(row.length);
        const EncodableValue value(std::string(row.length, 'x'));
        auto wire = StandardMessageCodec::encode(value);
        // The extra 1 is the type byte, so 254 characters make 1 + 3 + 254 = 258 bytes.
        EXPECT_EQ(wire.size(), 1 + row.headerBytes + row.length);
        auto decoded = StandardMessageCodec::decode(wire.data(), wire.size());
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->getIf<std::string>()->size(), row.length);
    }
}

TEST(StandardCodecSizes, NestedValuesRoundTrip)
{
    // The typed lists follow keys and other values, so their padding depends on what was written
    // before them. Both sides must count it from the start of the message, or the values behind it
    // are misread.
    EncodableValue nested(EncodableMap{
        {EncodableValue(int32_t(1)), EncodableValue(EncodableList{EncodableValue(2.5), EncodableValue("章")})},
        {EncodableValue("doubles"), EncodableValue(std::vector<double>{1.5, -2})},
        {EncodableValue("longs"), EncodableValue(std::vector<int64_t>{-1, 7})},
        {EncodableValue("floats"), EncodableValue(std::vector<float>{0.5f})},
    });
    auto wire = StandardMessageCodec::encode(nested);
    auto decoded = StandardMessageCodec::decode(wire.data(), wire.size());
    ASSERT_TRUE(decoded.has_value());
    EXPECT_TRUE(*decoded == nested);
}

TEST(StandardCodecRobustness, RefusesMalformedInput)
{
    struct Row {
        const char* name;
        std::vector<uint8_t> wire;
    };
    // The size prefix 255 announces four more bytes, so ff ff ff 7f declares 2147483647 entries
    // with next to nothing behind them. As int32 elements that is more bytes than 32 bits can
    // count. The last row is a complete value with one byte left over, which must not be ignored.
    const Row rows[] = {
        {"empty", {}},
        {"unknown type", bytes({99})},
        {"truncated int32", bytes({3, 1, 2})},
        {"string longer than the message", bytes({7, 10, 'a'})},
        {"huge declared string size", bytes({7, 255, 0xff, 0xff, 0xff, 0x7f, 'a'})},
        {"huge declared list size", bytes({9, 255, 0xff, 0xff, 0xff, 0x7f, 0, 0})},
        {"list missing its elements", bytes({12, 3, 1})},
        {"map missing a value", bytes({13, 1, 1})},
        {"trailing bytes", bytes({1, 1})},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // In the empty row data() may be null, so the size of 0 has to be enough for a refusal.
        EXPECT_FALSE(StandardMessageCodec::decode(row.wire.data(), row.wire.size()).has_value());
    }
}

TEST(StandardCodecRobustness, RefusesNestingDeeperThanTheLimit)
{
    // Each pair 12, 1 opens a list of one element, so the closing 0 is a null inside 10000 lists.
    // The message is otherwise well formed, which leaves its depth as the reason to refuse it.
    std::vector<uint8_t> wire;
    for (int i = 0; i < 10000; ++i) {
        wire.push_back(12);
        wire.push_back(1);
    }
    wire.push_back(0);
    EXPECT_FALSE(StandardMessageCodec::decode(wire.data(), wire.size()).has_value());
}

TEST(StandardMethodCodec, MethodCallsRoundTripWithAndWithoutArguments)
{
    MethodCall call{"getPlatformVersion", EncodableValue(EncodableList{EncodableValue(int32_t(3))})};
    auto wire = StandardMethodCodec::encodeMethodCall(call);
    auto decoded = StandardMethodCodec::decodeMethodCall(wire.data(), wire.size());
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->method, "getPlatformVersion");
    EXPECT_TRUE(decoded->arguments == call.arguments);

    // A message that ends after the name is still a call, and its arguments read as null.
    auto nameOnly = bytes({7, 1, 'm'});
    auto bare = StandardMethodCodec::decodeMethodCall(nameOnly.data(), nameOnly.size());
    ASSERT_TRUE(bare.has_value());
    EXPECT_TRUE(bare->arguments.isNull());

    // A complete int32 stands where the name string belongs, followed by null arguments.
    auto notAName = bytes({3, 1, 0, 0, 0, 0});
    EXPECT_FALSE(StandardMethodCodec::decodeMethodCall(notAName.data(), notAName.size()).has_value());
}

TEST(StandardMethodCodec, EnvelopesCarrySuccessErrorAndNotImplemented)
{
    auto ok = StandardMethodCodec::encodeSuccessEnvelope(EncodableValue("Windows 7"));
    auto okEnvelope = StandardMethodCodec::decodeEnvelope(ok.data(), ok.size());
    ASSERT_TRUE(okEnvelope.has_value());
    EXPECT_EQ(okEnvelope->kind, MethodEnvelope::Kind::Success);
    EXPECT_EQ(*okEnvelope->value.getIf<std::string>(), "Windows 7");

    auto failed = StandardMethodCodec::encodeErrorEnvelope("bad", "坏了", EncodableValue(int32_t(4)));
    auto failedEnvelope = StandardMethodCodec::decodeEnvelope(failed.data(), failed.size());
    ASSERT_TRUE(failedEnvelope.has_value());
    EXPECT_EQ(failedEnvelope->kind, MethodEnvelope::Kind::Error);
    EXPECT_EQ(failedEnvelope->errorCode, "bad");
    EXPECT_EQ(failedEnvelope->errorMessage, "坏了");
    EXPECT_TRUE(failedEnvelope->errorDetails == EncodableValue(int32_t(4)));

    // An empty reply has a meaning of its own here, whereas the message codec refuses empty input.
    auto none = StandardMethodCodec::decodeEnvelope(nullptr, 0);
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(none->kind, MethodEnvelope::Kind::NotImplemented);

    // The first byte is no known envelope kind; that is an error and must not pass for
    // NotImplemented.
    auto garbage = bytes({5, 0});
    EXPECT_FALSE(StandardMethodCodec::decodeEnvelope(garbage.data(), garbage.size()).has_value());
}

} // namespace
