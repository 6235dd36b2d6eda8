/*
 * Builds one widget library configuration for each light theme in a fixed table and one for the
 * dark theme, then hands them to the theme manager. The light ones share a single recipe and
 * differ in id, primary and accent colour; the dark one has its own palette. Both recipes start
 * from the same form sizes and take the divider thickness as a parameter, because it depends on
 * the screen. The table also serves code that looks up the chosen theme's name or accent.
 */
#include "app/utils/tessel_style_util.h"

#include "app/config/global.h"
#include "lumenkit/theme/rv_theme_manager.h"

// The table is built on the first call and lives until the program ends, so references to its
// entries stay valid.
const std::vector<LightTheme>& TesselStyleUtil::lightThemes()
{
    // Colours are 0xAARRGGBB. Most entries use one colour twice; four (天空蓝, 古铜棕, 碧玉绿, 豆蔻紫) have an
    // accent that differs from the primary. Keep the default entry first: ThemeUtils falls back to
    // front() for an id it cannot find.
    static const std::vector<LightTheme> themes{
        {RV_THEME_CONFIG_ID, QStringLiteral("天空蓝"), 0xFF2584EC, 0xFF40A9FF},
        {themeBiliPink, QStringLiteral("蔷薇粉"), 0xFFED829A, 0xFFED829A},
        {themeSkyGray, QStringLiteral("太空灰"), 0xFF6C7796, 0xFF6C7796},
        {themeGuTongZong, QStringLiteral("古铜棕"), 0xFF594C3F, 0xFFD05651},
        {themeOrange, QStringLiteral("活力橙"), 0xFFEE9F51, 0xFFEE9F51},
        {themeGreen, QStringLiteral("翡翠绿"), 0xFF6C9164, 0xFF6C9164},
        {themeBoHeQing, QStringLiteral("薄荷青"), 0xFF60B1BA, 0xFF60B1BA},
        {themeYangCongFen, QStringLiteral("洋葱粉"), 0xFFBD83B2, 0xFFBD83B2},
        {themeTianYuanLv, QStringLiteral("田园绿"), 0xFF81B6B2, 0xFF81B6B2},
        {themeDouShaFen, QStringLiteral("豆沙粉"), 0xFFE49F9D, 0xFFE49F9D},
        {themeBiYuLv, QStringLiteral("碧玉绿"), 0xFF1E8E48, 0xFF3EAD67},
        {themeDouKouZi, QStringLiteral("豆蔻紫"), 0xFFAD6598, 0xFFD56BB6},
    };
    return themes;
}

namespace tessel_style_detail {

// Sets sizes only, so that dark() can add its form colours on top while light() leaves the colours
// as the library's config type initialises them.
RvFormThemeConfig formSizes()
{
    RvFormThemeConfig form;
    form.requiredMarkSize = 15;
    form.titleSize = 15;
    form.contentSize = 14;
    form.unitSize = 14;
    form.extraTextSize = 14;
    form.verticalPadding = 16;
    return form;
}

RvThemeConfig light(const LightTheme& theme, double dividerThickness)
{
    RvCommonThemeConfig common;
    common.primaryColor = theme.primary;
    common.accentColor = theme.accent;
    common.pageBgColor = 0xFFF5F6F9;
    common.dividerColor = 0xFFEDEDED;
    common.dividerThickness = dividerThickness;
    common.mainTextColor = 0xFF262626;
    common.secondaryTextColor = 0xFF595959;
    common.titleBarHeight = Global::titleBarHeight;

    RvButtonThemeConfig button;
    button.menuTextSize = 16;

    RvDialogThemeConfig dialog;
    dialog.rightBtnTextColor = theme.accent;

    return RvThemeConfig{common, formSizes(), dialog, button};
}

RvThemeConfig dark(double dividerThickness)
{
    RvCommonThemeConfig common;
    common.primaryColor = 0xFF111111;
    common.accentColor = 0xFFEEEEEE;
    common.pageBgColor = 0xFF2E2E2E;
    // The leading 0x33 is alpha, 51 of 255 or 20 percent, so the divider tints whatever lies under
    // it; the hint text's 0x66 below is 40 percent.
    common.dividerColor = 0x33DDDDDD;
    common.dividerThickness = dividerThickness;
    common.contentTextColor = 0xFFEEEEEE;
    common.mainTextColor = 0xFFDDDDDD;
    common.cardBgColor = 0xFF111111;
    common.secondaryTextColor = 0xFFAAAAAA;
    common.hintTextColor = 0x66AAAAAA;
    common.titleBarHeight = Global::titleBarHeight;

    RvButtonThemeConfig button;
    button.menuTextSize = 16;
    button.menuIconColor = 0xFFDDDDDD;
    button.menuTextColor = 0xFFDDDDDD;
    button.smallBtnBgColor = 0xFFDDDDDD;
    button.smallBtnTextColor = 0xFF111111;

    RvDialogThemeConfig dialog;
    dialog.titleColor = 0xFFDDDDDD;
    dialog.contentColor = 0xFFAAAAAA;
    dialog.itemColor = 0xFFDDDDDD;
    dialog.leftBtnTextColor = 0xFFAAAAAA;
    dialog.middleBtnTextColor = 0xFFDDDDDD;
    dialog.rightBtnTextColor = 0xFFDDDDDD;
    dialog.backgroundColor = 0xFF3E3E3E;

    RvFormThemeConfig form = formSizes();
    form.titleColor = 0xFFDDDDDD;
    form.contentColor = 0xFFAAAAAA;
    form.backgroundColor = 0x663E3E3E;
    form.unitColor = 0xFFAAAAAA;

    return RvThemeConfig{common, form, dialog, button};
}

} // namespace tessel_style_detail

void TesselStyleUtil::themeData(double devicePixelRatio)
{
    // Sizes are in logical pixels, so a ratio of 2 gives 0.5. A zero or negative ratio counts as
    // 1, which avoids dividing by zero. The result is stored in each configuration, so a changed
    // ratio needs another call.
    const double onePixel = 1.0 / (devicePixelRatio > 0 ? devicePixelRatio : 1.0);
    auto& manager = RvThemeManager::instance();
    for (const auto& theme : lightThemes())
        manager.registerConfig(tessel_style_detail::light(theme, onePixel), theme.id);
    manager.registerConfig(tessel_style_detail::dark(onePixel), themeDark);
}
