#pragma once
// A small filled text button; its tap reports the grey flag. An unset background is 0xFFDDDDDD while
// grey, else the button theme's small-button colour, else the theme's primary colour.
#include "lumenkit/widgets/button/rv_text_button_base.h"

#include <optional>

struct RvSmallButtonStyle {
    double fontSize = 12;
    double radius = 2;
    std::optional<QColor> textColor;
    std::optional<QColor> bgColor;
    double horizontalPadding = 8;
    double verticalPadding = 6;
};

class RvSmallButton : public RvTextButtonBase {
    Q_OBJECT
public:
    RvSmallButton(const QString& text, bool grey, std::function<void(bool grey)> onTap,
                  const RvSmallButtonStyle& style = {}, QWidget* parent = nullptr);

    static QColor backgroundFor(bool grey, const std::optional<QColor>& given);
    QColor background() const { return _background; }

private:
    QColor _background;
};
