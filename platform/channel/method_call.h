#pragma once
// One call on a method channel: the method's name and its arguments (null when none).
#include "platform/channel/encodable_value.h"

#include <string>

namespace platform::channel {

struct MethodCall {
    std::string method;
    EncodableValue arguments;
};

} // namespace platform::channel
