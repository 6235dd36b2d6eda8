#pragma once
// Typed reading of the current route's arguments and parameters on the root navigator, and a
// registry lookup that yields null instead of failing.
#include "platform/state/registry.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <type_traits>

namespace platform::state {
class Navigator;
}

class RouteEx {
public:
    // The value under key in the current route's argument map; an invalid QVariant when there is
    // no route, no such key, or the value is null.
    static QVariant getArg(const QString& key);
    // The argument as T; nullopt when absent or of another type.
    template <class T>
    static std::optional<T> getArg(const QString& key)
    {
        const QVariant v = getArg(key);
        if (!v.isValid() || v.metaType() != QMetaType::fromType<T>())
            return std::nullopt;
        return v.value<T>();
    }
    // The current route's parameter under key.
    static std::optional<QString> getParams(const QString& key);

    // The argument, else the parameter, converted:
    // - bool: true exactly for the boolean true, the text "1" and the text "true";
    // - QString: a text as it is; any other value gives nullopt;
    // - qint64 / int: an integer as it is, else its text parsed as an integer (nullopt if not);
    // - double: a real as it is, else its text parsed as a real (nullopt if not).
    static std::optional<bool> getArgOrParamsBool(const QString& key);
    static std::optional<QString> getArgOrParamsString(const QString& key);
    static std::optional<qint64> getArgOrParamsInt(const QString& key);
    static std::optional<double> getArgOrParamsDouble(const QString& key);
    template <class T>
    static std::optional<T> getArgOrParams(const QString& key)
    {
        if constexpr (std::is_same_v<T, bool>)
            return getArgOrParamsBool(key);
        else if constexpr (std::is_same_v<T, QString>)
            return getArgOrParamsString(key);
        else if constexpr (std::is_integral_v<T>) {
            auto v = getArgOrParamsInt(key);
            return v ? std::optional<T>(T(*v)) : std::nullopt;
        } else if constexpr (std::is_floating_point_v<T>) {
            auto v = getArgOrParamsDouble(key);
            return v ? std::optional<T>(T(*v)) : std::nullopt;
        } else {
            const QVariant v = argOrParam(key);
            if (!v.isValid() || !v.canConvert<T>())
                return std::nullopt;
            return v.value<T>();
        }
    }

    // The registered instance of T, or null.
    template <class T>
    static T* findOrNull()
    {
        return platform::state::Registry::instance().findOrNull<T>();
    }

    // The navigator whose current route is read (the root navigator unless set, for tests and
    // nested areas).
    static void setNavigator(platform::state::Navigator* navigator);

private:
    static QVariant argOrParam(const QString& key);
};
