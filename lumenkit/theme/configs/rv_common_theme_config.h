#pragma once
// Colours and sizes that nearly every view reads. An unset value lets the reader use its own fallback.
#include <QRgb>
#include <optional>

struct RvCommonThemeConfig {
    std::optional<QRgb> primaryColor;
    std::optional<QRgb> accentColor;
    std::optional<QRgb> pageBgColor;
    std::optional<QRgb> dividerColor;
    std::optional<double> dividerThickness;
    std::optional<QRgb> contentTextColor;
    std::optional<QRgb> mainTextColor;
    std::optional<QRgb> cardBgColor;
    std::optional<QRgb> secondaryTextColor;
    std::optional<QRgb> hintTextColor;
    double titleBarHeight = 0.0;
};
