/*
 * Builds each default part in a lambda that fills a local static, so later calls return a
 * reference to the same constant object. The dialog part reads the common part during its own
 * construction, which makes the common one first; the common part must not read the dialog part in
 * return.
 */
#include "lumenkit/theme/default/rv_default_config_utils.h"

const RvCommonThemeConfig& RvDefaultConfigUtils::defaultCommonConfig()
{
    // dividerThickness stays unset, so its reader has to supply a thickness.
    static const RvCommonThemeConfig config = [] {
        RvCommonThemeConfig c;
        c.primaryColor = 0xFF3A559B;
        c.accentColor = 0xFF0A84FF;
        c.pageBgColor = 0xFFD8D8D8;
        c.dividerColor = 0xFFEDEDED;
        c.contentTextColor = 0xFF595959;
        c.mainTextColor = 0xFF262626;
        c.cardBgColor = 0xFFFFFFFF;
        c.secondaryTextColor = 0xFF595959;
        c.hintTextColor = 0xFFBFBFBF;
        c.titleBarHeight = 0.0;
        return c;
    }();
    return config;
}

const RvFormThemeConfig& RvDefaultConfigUtils::defaultFormConfig()
{
    // Sizes such as titleSize 16 come from the struct's initialisers; the colours remain unset.
    static const RvFormThemeConfig config = [] {
        RvFormThemeConfig c;
        c.titleMaxWidth = 200.0;
        c.horizontalPadding = 16.0;
        return c;
    }();
    return config;
}

const RvDialogThemeConfig& RvDefaultConfigUtils::defaultDialogConfig()
{
    static const RvDialogThemeConfig config = [] {
        RvDialogThemeConfig c;
        c.titleColor = 0xFF262626;
        c.contentColor = 0xFF595959;
        c.itemColor = 0xFF262626;
        c.leftBtnTextColor = 0xFF8C8C8C;
        c.middleBtnTextColor = 0xFF8C8C8C;
        // Dereferenced without a check, so the common defaults must keep an accentColor.
        c.rightBtnTextColor = *defaultCommonConfig().accentColor;
        c.backgroundColor = 0xFFFFFFFF;
        c.radius = 8.0;
        return c;
    }();
    return config;
}

const RvButtonThemeConfig& RvDefaultConfigUtils::defaultButtonConfig()
{
    static const RvButtonThemeConfig config = [] {
        // The two small-button colours are left empty for the reader to resolve.
        RvButtonThemeConfig c;
        c.menuIconColor = 0xFF262626;
        c.menuIconDisabledColor = 0xFFBFBFBF;
        c.menuTextColor = 0xFF262626;
        c.menuTextDisabledColor = 0xFFBFBFBF;
        return c;
    }();
    return config;
}

const RvThemeConfig& RvDefaultConfigUtils::defaultAllConfig()
{
    static const RvThemeConfig config = [] {
        RvThemeConfig c;
        c.formConfig = defaultFormConfig();
        return c;
    }();
    return config;
}
