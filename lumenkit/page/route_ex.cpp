/*
 * Reads what was passed to the navigator's current route and converts it to the type asked for.
 * The getArgOrParams getters start from argOrParam(), where an invalid QVariant means that neither
 * source has the key, and then apply their own conversion. The route is looked up anew on each
 * call, so a page must read its values while its route is the current one.
 */
#include "lumenkit/page/route_ex.h"

#include "lumenkit/utils/number_text.h"
#include "platform/state/navigator.h"

#include <QPointer>

namespace route_ex_detail {

// A QPointer clears itself when the navigator is destroyed, so currentRoute() falls back to the
// root navigator instead of using a dangling pointer.
QPointer<platform::state::Navigator>& overrideNavigator()
{
    static QPointer<platform::state::Navigator> n;
    return n;
}

const platform::state::Route* currentRoute()
{
    platform::state::Navigator* nav = overrideNavigator() ? overrideNavigator().data()
                                                          : platform::state::Navigator::root();
    return nav ? nav->current() : nullptr;
}

bool isNullValue(const QVariant& v)
{
    // A null can be an invalid variant, a stored nullptr or a variant with a type but no value;
    // all three must count as absent for the parameter to be tried.
    return !v.isValid() || v.metaType() == QMetaType::fromType<std::nullptr_t>() || v.isNull();
}

bool isIntegerType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool isRealType(const QVariant& v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// The text form of a value, with reals written the way the JSON converters write them.
QString textOf(const QVariant& v)
{
    if (isRealType(v))
        return NumberText::formatDouble(v.toDouble());
    return v.toString();
}

} // namespace route_ex_detail

using namespace route_ex_detail;

void RouteEx::setNavigator(platform::state::Navigator* navigator)
{
    overrideNavigator() = navigator;
}

QVariant RouteEx::getArg(const QString& key)
{
    const auto* route = currentRoute();
    if (!route)
        return {};
    const QVariant v = route->arguments.value(key);
    return isNullValue(v) ? QVariant() : v;
}

std::optional<QString> RouteEx::getParams(const QString& key)
{
    const auto* route = currentRoute();
    // The contains() test keeps a parameter that is present but empty apart from a missing one.
    if (!route || !route->parameters.contains(key))
        return std::nullopt;
    return route->parameters.value(key);
}

QVariant RouteEx::argOrParam(const QString& key)
{
    QVariant v = getArg(key);
    // Only an absent or null argument gives way to the parameter. One of an unsuitable type still
    // wins: with the argument 5, getArgOrParamsString() gives nullopt even if a text parameter
    // exists.
    if (!v.isValid()) {
        if (auto p = getParams(key))
            v = *p;
    }
    return v;
}

std::optional<bool> RouteEx::getArgOrParamsBool(const QString& key)
{
    const QVariant v = argOrParam(key);
    if (!v.isValid())
        return std::nullopt;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QString)
        return v.toString() == QLatin1String("1") || v.toString() == QLatin1String("true");
    // A value of another type is present but not true, so the integer 1 gives false here while the
    // text "1" gives true.
    return false;
}

std::optional<QString> RouteEx::getArgOrParamsString(const QString& key)
{
    const QVariant v = argOrParam(key);
    if (!v.isValid() || v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

std::optional<qint64> RouteEx::getArgOrParamsInt(const QString& key)
{
    const QVariant v = argOrParam(key);
    if (!v.isValid())
        return std::nullopt;
    if (isIntegerType(v))
        return v.toLongLong();
    // Reached by text parameters such as "15", and also by real and boolean arguments in their
    // text form.
    return NumberText::parseInt(textOf(v));
}

std::optional<double> RouteEx::getArgOrParamsDouble(const QString& key)
{
    const QVariant v = argOrParam(key);
    if (!v.isValid())
        return std::nullopt;
    if (isRealType(v))
        return v.toDouble();
    // An integer argument is not a real type, so 3 becomes the text "3" and is parsed from that.
    return NumberText::parseDouble(textOf(v));
}
