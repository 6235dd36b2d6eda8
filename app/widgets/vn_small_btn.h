#pragma once
// The application's small filled button: white 12.5 text with 8 and 4 of padding on the library's
// small button, in the given colour, else the light theme colour at 60% in the dark theme, else the
// accent colour. Its tap passes the process-wide click guard and reports the grey flag (false).
#include "lumenkit/widgets/button/rv_small_button.h"

class VnSmallBtn : public RvSmallButton {
    Q_OBJECT
public:
    VnSmallBtn(const QString& text, std::function<void(bool)> onTap, std::optional<double> radius = std::nullopt,
               std::optional<QColor> bgColor = std::nullopt, QWidget* parent = nullptr);

    // The fill for a given colour (none: by theme and mode).
    static QColor fillFor(const std::optional<QColor>& given);
};
