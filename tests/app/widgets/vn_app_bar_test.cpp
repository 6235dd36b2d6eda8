// The editor-style app bar without a colour of its own shows the theme's primary colour, and a
// theme change shows on it at the next paint, without building it again.
#include "app/widgets/vn_app_bar.h"
#include "lumenkit/theme/rv_theme_manager.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(VnAppBarTest, ABarWithoutItsOwnColourFollowsAThemeChangeAtTheNextPaint)
{
    const QString previous = RvThemeManager::themeConfigId();
    RvThemeConfig green = RvThemeManager::instance().getConfig();
    RvCommonThemeConfig common = green.commonConfig.value_or(RvCommonThemeConfig{});
    common.primaryColor = 0xFF6C9164;
    green.commonConfig = common;
    RvThemeManager::instance().registerConfig(green, QStringLiteral("vn_app_bar_test_green"));

    VnAppBarOptions options;
    options.hideWindowButtons = true;
    VnAppBar bar(options);
    bar.resize(400, bar.height());
    // The bar's own height is fixed by the theme; its middle is ground in every theme.
    const QPoint middle(bar.width() / 2, bar.height() / 2);
    const QColor before = bar.grab().toImage().pixelColor(middle);
    EXPECT_EQ(before, RvThemeManager::primaryColor());

    RvThemeManager::themeConfigId() = QStringLiteral("vn_app_bar_test_green");
    const QColor after = bar.grab().toImage().pixelColor(middle);
    RvThemeManager::themeConfigId() = previous;
    EXPECT_EQ(after, QColor(0xFF6C9164));
}

} // namespace
