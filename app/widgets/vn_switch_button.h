#pragma once
// The application's switch: the library's switch, active colour the theme's light colour in the
// dark theme and the accent colour otherwise. Without a change callback it only shows the value.
#include "lumenkit/widgets/button/rv_switch_button.h"

class VnSwitchButton : public RvSwitchButton {
    Q_OBJECT
public:
    explicit VnSwitchButton(bool value, std::function<void(bool)> onChanged = {}, QWidget* parent = nullptr);

    static QColor activeColorNow();
};
