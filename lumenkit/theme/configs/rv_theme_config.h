#pragma once
// One theme: four parts, each may be left unset (the manager then serves the library default, except
// for the form part, which every registered theme carries).
#include "lumenkit/theme/configs/rv_button_theme_config.h"
#include "lumenkit/theme/configs/rv_common_theme_config.h"
#include "lumenkit/theme/configs/rv_dialog_theme_config.h"
#include "lumenkit/theme/configs/rv_form_theme_config.h"

#include <optional>

struct RvThemeConfig {
    std::optional<RvCommonThemeConfig> commonConfig;
    std::optional<RvFormThemeConfig> formConfig;
    std::optional<RvDialogThemeConfig> dialogConfig;
    std::optional<RvButtonThemeConfig> buttonThemeConfig;
};
