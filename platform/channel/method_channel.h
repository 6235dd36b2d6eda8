#pragma once
// A named channel whose messages are method calls in the standard method codec. The handler stays
// installed on the messenger after the channel object itself is gone.
#include "platform/channel/binary_messenger.h"
#include "platform/channel/method_call.h"
#include "platform/channel/method_result.h"

#include <memory>

namespace platform::channel {

using MethodCallHandler = std::function<void(const MethodCall& call, std::unique_ptr<MethodResult> result)>;

class MethodChannel {
public:
    MethodChannel(BinaryMessenger* messenger, std::string name);

    const std::string& name() const { return _name; }
    // A null handler removes it. A message that is not a method call is answered "not implemented".
    void setMethodCallHandler(MethodCallHandler handler);

private:
    BinaryMessenger* _messenger;
    std::string _name;
};

} // namespace platform::channel
