#pragma once
// The server's response envelope: {"code": …, "msg": …, "data": …}; other keys are ignored.
// The application treats code "1" as success.
#include "lumenkit/network/field_convert.h"
#include "platform/core/result.h"

#include <QJsonObject>
#include <QJsonValue>
#include <functional>
#include <optional>
#include <type_traits>

template <class T>
struct ApiResponse {
    std::optional<QString> code;
    std::optional<QString> msg;
    std::optional<T> data;

    bool isSuccess() const { return code && *code == QLatin1String("1"); }

    // `reader` turns the "data" value into T; it is called only when "data" is present and not
    // null. It may return T or platform::Result<T>; a failed Result is passed on.
    template <class Reader>
    static platform::Result<ApiResponse<T>> fromJson(const QJsonObject& json, Reader&& reader)
    {
        ApiResponse<T> out;
        out.code = DynamicToStringNull::fromJson(json.value(QLatin1String("code")));
        out.msg = DynamicToStringNull::fromJson(json.value(QLatin1String("msg")));
        const QJsonValue data = json.value(QLatin1String("data"));
        if (!data.isNull() && !data.isUndefined()) {
            using R = std::invoke_result_t<Reader, const QJsonValue&>;
            if constexpr (std::is_same_v<R, platform::Result<T>>) {
                auto read = reader(data);
                if (!read.ok())
                    return platform::Error{read.error()};
                out.data = std::move(read).value();
            } else {
                out.data = reader(data);
            }
        }
        return out;
    }
};
