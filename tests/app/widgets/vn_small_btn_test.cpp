/*
 * Checks that a small button drops a second tap that follows too fast, and how it picks its fill.
 * The tap guard is static state shared by all buttons, so the test drives its clock by hand.
 */
#include "app/widgets/vn_small_btn.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/utils/rv_multi_click_util.h"
#include "lumenkit/widgets/button/rv_ink_well.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(VnSmallBtnTest, TwoTapsWithin500msRunTheCallbackOnceWithGreyFalse)
{
    qint64 now = 5'000'000'000;
    RvMultiClickUtil::setClock([&] { return now; });
    RvMultiClickUtil::reset();
    std::vector<bool> taps;
    VnSmallBtn button(QStringLiteral("保存"), [&](bool grey) { taps.push_back(grey); });
    QTest::mouseClick(button.inkWell(), Qt::LeftButton);
    // The clock counts microseconds: 300'000 is 300 ms, inside the 500 ms window. The third tap
    // comes 600 ms after the second and 900 ms after the first.
    now += 300'000;
    QTest::mouseClick(button.inkWell(), Qt::LeftButton);
    EXPECT_EQ(taps, std::vector<bool>{false});
    now += 600'000;
    QTest::mouseClick(button.inkWell(), Qt::LeftButton);
    EXPECT_EQ(taps, (std::vector<bool>{false, false}));
    // The clock lambda refers to the local now, so it must be removed before the test returns.
    RvMultiClickUtil::setClock({});
    RvMultiClickUtil::reset();
}

TEST(VnSmallBtnTest, AGivenColourWinsElseTheAccent)
{
    EXPECT_EQ(VnSmallBtn::fillFor(QColor(Qt::red)), QColor(Qt::red));
    EXPECT_EQ(VnSmallBtn::fillFor(std::nullopt),
              QColor::fromRgba(RvThemeManager::getCommonConfig().accentColor.value_or(0xFF0A84FF)));
    VnSmallBtn button(QStringLiteral("保存"), {}, 6.0, QColor(Qt::red));
    EXPECT_EQ(button.background(), QColor(Qt::red));
    EXPECT_EQ(button.inkWell()->radius(), 6);
}

} // namespace
