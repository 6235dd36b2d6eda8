#pragma once
// A bordered text button (accent colour by default), at least 71 wide.
#include "lumenkit/widgets/button/rv_text_button_base.h"

#include <optional>

struct RvOutlineButtonStyle {
    std::optional<QColor> borderColor;   // theme accent
    std::optional<QColor> textColor;     // theme accent
    QColor bgColor = Qt::transparent;
    double fontSize = 14;
    double radius = 2;
    double borderWidth = 1;
    double verticalPadding = 8;
    double horizontalPadding = 8;
    int minWidth = 71;
    int minHeight = 0;
    QString tooltip;
};

class RvOutlineButton : public RvTextButtonBase {
    Q_OBJECT
public:
    RvOutlineButton(const QString& text, std::function<void()> onTap, const RvOutlineButtonStyle& style = {},
                    QWidget* parent = nullptr);
};
