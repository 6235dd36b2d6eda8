/*
 * Groups the form measurements by how they default: sizes with an initialiser are usable at once,
 * while optional members stay empty until a theme fills them.
 */
#pragma once
// Sizes and colours of the form items.
#include <QRgb>
#include <optional>

struct RvFormThemeConfig {
    double requiredMarkSize = 14.0;
    double titleSize = 16.0;
    double contentSize = 16.0;
    double unitSize = 16.0;
    double extraTextSize = 14.0;
    std::optional<double> titleMaxWidth;
    double verticalPadding = 15.0;
    std::optional<double> horizontalPadding;
    std::optional<QRgb> titleColor;
    std::optional<QRgb> contentColor;
    std::optional<QRgb> backgroundColor;
    std::optional<QRgb> unitColor;
};
