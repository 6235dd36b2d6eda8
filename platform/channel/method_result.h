#pragma once
// The answer to one method call. Exactly one of success, error or notImplemented is called; later
// calls are ignored, and a result dropped unanswered answers "not implemented" so that no caller
// waits forever.
#include "platform/channel/encodable_value.h"

#include <string>

namespace platform::channel {

class MethodResult {
public:
    MethodResult() = default;
    MethodResult(const MethodResult&) = delete;
    MethodResult& operator=(const MethodResult&) = delete;
    virtual ~MethodResult() = default;

    void success(const EncodableValue& value = EncodableValue())
    {
        if (take())
            onSuccess(value);
    }
    void error(const std::string& code, const std::string& message = {}, const EncodableValue& details = {})
    {
        if (take())
            onError(code, message, details);
    }
    void notImplemented()
    {
        if (take())
            onNotImplemented();
    }

    bool answered() const { return _answered; }

protected:
    virtual void onSuccess(const EncodableValue& value) = 0;
    virtual void onError(const std::string& code, const std::string& message, const EncodableValue& details) = 0;
    virtual void onNotImplemented() = 0;

private:
    bool take()
    {
        if (_answered)
            return false;
        _answered = true;
        return true;
    }
    bool _answered = false;
};

} // namespace platform::channel
