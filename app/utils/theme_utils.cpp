/*
 * Turns the saved theme id and night mode into the library's current theme and a dark flag for the
 * whole process. The flag changes only in the update step, so the saved settings or the system's
 * brightness take effect when that step runs again; the light theme's name and accent are instead
 * looked up from the saved id at each call.
 */
#include "app/utils/theme_utils.h"

#include "app/pages/com_service/mind_map/mind_map_style_config.h"
#include "app/utils/account_util.h"
#include "app/utils/tessel_style_util.h"
#include "lumenkit/config/rv_global.h"

#include <QGuiApplication>
#include <QPalette>
#include <QStyleHints>

namespace theme_utils_detail {

// False until the first updateThemeConfigId.
bool g_darkMode = false;

const LightTheme& chosenLightTheme()
{
    const QString id = AccountUtils::getThemeId();
    for (const auto& theme : TesselStyleUtil::lightThemes()) {
        if (theme.id == id)
            return theme;
    }
    // An id missing from the table gives the default theme, so callers always get an entry.
    return TesselStyleUtil::lightThemes().front();
}

} // namespace theme_utils_detail

bool ThemeUtils::isDarkMode()
{
    return theme_utils_detail::g_darkMode;
}

std::optional<bool> ThemeUtils::systemIsDark()
{
    if (!qGuiApp)
        return std::nullopt;
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // An unknown scheme leaves the switch and is judged by the palette below, where lightness runs
    // from 0 to 255 and under 128 counts as dark.
    switch (QGuiApplication::styleHints()->colorScheme()) {
    case Qt::ColorScheme::Dark: return true;
    case Qt::ColorScheme::Light: return false;
    default: break;
    }
#endif
    // Before Qt reports the scheme itself, the system palette's window colour tells it.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

void ThemeUtils::updateThemeConfigId(std::optional<bool> systemIsDark)
{
    const qint64 nightMode = AccountUtils::getNightMode();
    const bool dark = nightMode == 1 || (nightMode == 0 && systemIsDark.value_or(false));
    // Set before the two calls below, so that code they run already reads the new mode from
    // isDarkMode.
    theme_utils_detail::g_darkMode = dark;
    RvGlobal::setThemeConfigId(dark ? TesselStyleUtil::themeDark : AccountUtils::getThemeId());
    MindMapStyleConfig::instance().load(dark);
}

QRgb ThemeUtils::getLightColor()
{
    return theme_utils_detail::chosenLightTheme().accent;
}

QString ThemeUtils::getThemeName()
{
    return theme_utils_detail::chosenLightTheme().name;
}

QString ThemeUtils::wrapUrlWithDarkMode(const QString& url)
{
    const QString flag = isDarkMode() ? QStringLiteral("true") : QStringLiteral("false");
    return url + (url.contains(u'?') ? QStringLiteral("&darkmode=") : QStringLiteral("?darkmode=")) + flag;
}

QColor ThemeUtils::withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}
