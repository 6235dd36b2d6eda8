#pragma once
// Where a channel installs its handler: raw messages in, raw answers out.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace platform::channel {

// Answers one message; an empty answer means "not implemented". Call it exactly once.
using BinaryReply = std::function<void(const uint8_t* data, size_t size)>;
using BinaryMessageHandler = std::function<void(const uint8_t* message, size_t size, BinaryReply reply)>;

class BinaryMessenger {
public:
    virtual ~BinaryMessenger() = default;
    // A null handler removes the channel's handler.
    virtual void setMessageHandler(const std::string& channel, BinaryMessageHandler handler) = 0;
};

} // namespace platform::channel
