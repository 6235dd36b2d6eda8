#pragma once
// Colours and corner radius of dialogs, sheets and pop-up menus.
#include <QRgb>
#include <optional>

struct RvDialogThemeConfig {
    std::optional<QRgb> titleColor;
    std::optional<QRgb> contentColor;
    std::optional<QRgb> itemColor;
    std::optional<QRgb> leftBtnTextColor;
    std::optional<QRgb> middleBtnTextColor;
    std::optional<QRgb> rightBtnTextColor;
    std::optional<QRgb> backgroundColor;
    std::optional<double> radius;
};
