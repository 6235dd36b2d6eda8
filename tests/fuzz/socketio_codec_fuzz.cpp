// The Engine.IO / Socket.IO packet codec on any frame. Properties: a frame that parses is written
// back to a frame that parses to the same packet, and an Engine.IO frame is written back as it came.
#include "fuzz/fuzz_input.h"
#include "platform/socketio/packet_codec.h"

using namespace platform::socketio;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString frame = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    const auto engine = PacketCodec::parseEngine(frame);
    if (!engine)
        return 0;
    FUZZ_CHECK(PacketCodec::encodeEngine(engine->type, engine->data) == frame, frame);
    if (engine->type == EnginePacketType::Open)
        platform::ignoreResult(PacketCodec::parseOpen(engine->data),
                               "any handshake may parse or fail: only a crash is a fault");
    if (engine->type != EnginePacketType::Message)
        return 0;
    const auto packet = PacketCodec::parseSocket(engine->data);
    if (!packet)
        return 0;
    const QString written = PacketCodec::encodeSocket(*packet);
    const auto again = PacketCodec::parseSocket(written);
    FUZZ_CHECK(again.ok(), written);
    FUZZ_CHECK(again->type == packet->type && again->nsp == packet->nsp && again->id == packet->id
                   && again->data == packet->data,
               engine->data + QStringLiteral(" -> ") + written);
    return 0;
}
