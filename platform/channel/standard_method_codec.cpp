/*
 * Turns method calls and their answers into bytes and back as several standard-codec values in a
 * row over one buffer. The encoders append through a ByteWriter to a local vector; the decoders
 * move a ByteReader along the input and require it to end right after the last value, so trailing
 * bytes make the whole message invalid. Malformed input yields no value, unlike an empty envelope,
 * which is a valid answer.
 */
#include "platform/channel/standard_method_codec.h"

#include "platform/channel/standard_message_codec.h"

namespace platform::channel {

std::vector<uint8_t> StandardMethodCodec::encodeMethodCall(const MethodCall& call)
{
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    StandardMessageCodec::write(out, EncodableValue(call.method));
    StandardMessageCodec::write(out, call.arguments);
    return bytes;
}

std::optional<MethodCall> StandardMethodCodec::decodeMethodCall(const uint8_t* data, size_t size)
{
    ByteReader in(data, size);
    auto name = StandardMessageCodec::read(in);
    if (!name || !name->getIf<std::string>())
        return std::nullopt;
    MethodCall call{*name->getIf<std::string>(), {}};
    // A message that ends after the name is accepted; the arguments then keep their default value.
    if (!in.atEnd()) {
        auto arguments = StandardMessageCodec::read(in);
        if (!arguments || !in.atEnd())
            return std::nullopt;
        call.arguments = std::move(*arguments);
    }
    return call;
}

std::vector<uint8_t> StandardMethodCodec::encodeSuccessEnvelope(const EncodableValue& value)
{
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    out.byte(0);
    StandardMessageCodec::write(out, value);
    return bytes;
}

std::vector<uint8_t> StandardMethodCodec::encodeErrorEnvelope(const std::string& code, const std::string& message,
                                                              const EncodableValue& details)
{
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    out.byte(1);
    StandardMessageCodec::write(out, EncodableValue(code));
    StandardMessageCodec::write(out, message.empty() ? EncodableValue() : EncodableValue(message));
    StandardMessageCodec::write(out, details);
    return bytes;
}

std::optional<MethodEnvelope> StandardMethodCodec::decodeEnvelope(const uint8_t* data, size_t size)
{
    MethodEnvelope envelope;
    // kind still has its default, NotImplemented, so zero bytes decode to that answer and not to a
    // failure.
    if (size == 0)
        return envelope;
    ByteReader in(data, size);
    uint8_t flag = 0;
    in.byte(flag);
    if (flag == 0) {
        auto value = StandardMessageCodec::read(in);
        if (!value || !in.atEnd())
            return std::nullopt;
        envelope.kind = MethodEnvelope::Kind::Success;
        envelope.value = std::move(*value);
        return envelope;
    }
    if (flag != 1)
        return std::nullopt;
    auto code = StandardMessageCodec::read(in);
    // Each read runs only if the one before it succeeded, so testing details alone covers all
    // three: a failed code leaves message and details empty too. Past that test, code and message
    // can be dereferenced.
    auto message = code ? StandardMessageCodec::read(in) : std::nullopt;
    auto details = message ? StandardMessageCodec::read(in) : std::nullopt;
    if (!details || !in.atEnd() || !code->getIf<std::string>())
        return std::nullopt;
    if (!message->isNull() && !message->getIf<std::string>())
        return std::nullopt;
    envelope.kind = MethodEnvelope::Kind::Error;
    envelope.errorCode = *code->getIf<std::string>();
    if (auto* text = message->getIf<std::string>())
        envelope.errorMessage = *text;
    envelope.errorDetails = std::move(*details);
    return envelope;
}

} // namespace platform::channel
