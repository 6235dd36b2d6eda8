/*
 * Answers from a forced value while one is set, otherwise from the platform's name.
 */
#include "lumenkit/utils/rv_translucency.h"

#include <QGuiApplication>

namespace {

std::optional<bool>& overridden()
{
    static std::optional<bool> answer;
    return answer;
}

} // namespace

bool RvTranslucency::available()
{
    if (overridden())
        return *overridden();
    return availableOn(QGuiApplication::platformName());
}

bool RvTranslucency::availableOn(const QString& platformName)
{
    const QString name = platformName.toLower();
    // The prefix test also takes variants such as "wayland-egl".
    return name == QLatin1String("windows") || name == QLatin1String("cocoa") || name == QLatin1String("ios")
        || name == QLatin1String("android") || name.startsWith(QLatin1String("wayland"));
}

RvTranslucency::Override::Override(bool available) : _previous(overridden())
{
    overridden() = available;
}

RvTranslucency::Override::~Override()
{
    // Restores the earlier answer instead of clearing it, so nested overrides work when they end
    // in reverse order.
    overridden() = _previous;
}
