#pragma once
// The library's default theme parts, each made once at first use.
#include "lumenkit/theme/configs/rv_theme_config.h"

class RvDefaultConfigUtils {
public:
    static const RvCommonThemeConfig& defaultCommonConfig();
    static const RvFormThemeConfig& defaultFormConfig();
    static const RvDialogThemeConfig& defaultDialogConfig();
    static const RvButtonThemeConfig& defaultButtonConfig();
    // Only the form part set: the other parts resolve to the defaults above.
    static const RvThemeConfig& defaultAllConfig();
};
