#pragma once
// Method calls and their answers in the standard codec. A call is the method name followed by the
// arguments; an answer is an envelope: 0 then the value (success), or 1 then code, message and
// details (error). "Not implemented" is the empty answer.
#include "platform/channel/method_call.h"

#include <cstddef>
#include <optional>

namespace platform::channel {

struct MethodEnvelope {
    enum class Kind { Success, Error, NotImplemented };
    Kind kind = Kind::NotImplemented;
    EncodableValue value;          // success
    std::string errorCode;         // error
    std::string errorMessage;      // error, empty when none was given
    EncodableValue errorDetails;   // error
};

class StandardMethodCodec {
public:
    static std::vector<uint8_t> encodeMethodCall(const MethodCall& call);
    static std::optional<MethodCall> decodeMethodCall(const uint8_t* data, size_t size);

    static std::vector<uint8_t> encodeSuccessEnvelope(const EncodableValue& value);
    static std::vector<uint8_t> encodeErrorEnvelope(const std::string& code, const std::string& message,
                                                    const EncodableValue& details);
    // No value when the bytes are not a well-formed envelope.
    static std::optional<MethodEnvelope> decodeEnvelope(const uint8_t* data, size_t size);
};

} // namespace platform::channel
