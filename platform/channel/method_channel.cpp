/*
 * Turns raw channel messages into method calls. The closure installed on the messenger decodes
 * each message, wraps its reply in a result object and passes both to the handler; the result
 * encodes the answer it is given and sends it through that reply. The closure holds the handler
 * and nothing of the channel object.
 */
#include "platform/channel/method_channel.h"

#include "platform/channel/standard_method_codec.h"

namespace platform::channel {

namespace method_channel_detail {

// Encodes the answer and hands it to the messenger's reply; unanswered on destruction means
// "not implemented".
class EncodingMethodResult : public MethodResult {
public:
    explicit EncodingMethodResult(BinaryReply reply) : _reply(std::move(reply)) {}
    // Must be called from this destructor: in the base destructor the overrides here could no
    // longer be reached.
    ~EncodingMethodResult() override { notImplemented(); }

protected:
    void onSuccess(const EncodableValue& value) override { send(StandardMethodCodec::encodeSuccessEnvelope(value)); }
    void onError(const std::string& code, const std::string& message, const EncodableValue& details) override
    {
        send(StandardMethodCodec::encodeErrorEnvelope(code, message, details));
    }
    void onNotImplemented() override { send({}); }

private:
    void send(const std::vector<uint8_t>& bytes)
    {
        if (_reply)
            _reply(bytes.data(), bytes.size());
        _reply = nullptr;
    }
    BinaryReply _reply;
};

} // namespace method_channel_detail

MethodChannel::MethodChannel(BinaryMessenger* messenger, std::string name)
    : _messenger(messenger), _name(std::move(name))
{
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler)
{
    if (!handler) {
        // Passed on as null, since the closure below would count as a handler even with nothing to
        // call inside it.
        _messenger->setMessageHandler(_name, nullptr);
        return;
    }
    _messenger->setMessageHandler(
        _name, [handler = std::move(handler)](const uint8_t* message, size_t size, BinaryReply reply) {
            // Takes over the reply before decoding, so that a message that fails to decode can be
            // answered through it too.
            auto result = std::make_unique<method_channel_detail::EncodingMethodResult>(std::move(reply));
            auto call = StandardMethodCodec::decodeMethodCall(message, size);
            if (!call) {
                result->notImplemented();
                return;
            }
            handler(*call, std::move(result));
        });
}

} // namespace platform::channel
