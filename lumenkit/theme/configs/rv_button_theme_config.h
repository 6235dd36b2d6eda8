#pragma once
// Colours of head-button menus and of the small button.
#include <QRgb>
#include <optional>

struct RvButtonThemeConfig {
    double menuTextSize = 14.0;
    std::optional<QRgb> menuIconColor;
    std::optional<QRgb> menuIconDisabledColor;
    std::optional<QRgb> menuTextColor;
    std::optional<QRgb> menuTextDisabledColor;
    std::optional<QRgb> smallBtnBgColor;
    std::optional<QRgb> smallBtnTextColor;
};
