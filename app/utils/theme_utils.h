#pragma once
// Decides the current theme from the user's choice and the night mode, keeps the process-wide
// dark-mode flag, and answers the chosen light theme's accent colour and name and the dark-mode
// parameter of the program's own web pages.
#include <QColor>
#include <QRgb>
#include <QString>
#include <optional>

class ThemeUtils {
public:
    // True while the dark theme is current.
    static bool isDarkMode();

    // Night mode 1 is dark; 0 follows the system (dark when systemIsDark says so; light when the
    // system's brightness is unknown); any other value is light. Sets the flag and the library's
    // current theme id, then reloads the mind-map default styles for the mode.
    static void updateThemeConfigId(std::optional<bool> systemIsDark);
    // The system's brightness as the platform reports it; none when it does not.
    static std::optional<bool> systemIsDark();

    // The accent colour of the chosen light theme, whatever the night mode.
    static QRgb getLightColor();
    static QString getThemeName();
    // "?darkmode=true|false" appended, or "&darkmode=…" when the address already has a query.
    static QString wrapUrlWithDarkMode(const QString& url);
    // The colour with its own alpha multiplied by opacity (a faded shade of a theme colour).
    static QColor withOpacity(QColor color, double opacity);
};
