#pragma once
// A stage of the request pipeline. The client runs every interceptor's onRequest in order before
// sending, and onResponse / onError in the same order afterwards. Implementations must not keep
// or log request or answer bodies.
#include "platform/http/http_types.h"

#include <optional>

namespace platform::http {

class Interceptor {
public:
    virtual ~Interceptor() = default;
    // May change the request; an error stops it and becomes the caller's outcome.
    virtual std::optional<HttpError> onRequest(Request& request) { return std::nullopt; }
    // May change the response; an error turns the success into that failure.
    virtual std::optional<HttpError> onResponse(const Request& request, Response& response) { return std::nullopt; }
    // May change the error; a response turns the failure into that success.
    virtual std::optional<Response> onError(const Request& request, HttpError& error) { return std::nullopt; }
};

} // namespace platform::http
