// The save indicator's spinner runs only while the indicator is shown and saving.
#include "app/widgets/save_status_indicator.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Spinning needs two conditions at once, being visible and having the status saving. The test
// takes away one at a time and gives it back, so that each is seen to stop and restart the
// spinner.
TEST(SaveStatusIndicatorTest, TheSpinnerRunsOnlyWhileShownAndSaving)
{
    QWidget host;
    auto* indicator = new SaveStatusIndicator(SaveStatus::saving, QColor(Qt::black), &host);
    EXPECT_FALSE(indicator->isSpinning()) << "not shown yet";
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    EXPECT_TRUE(indicator->isSpinning());
    indicator->setStatus(SaveStatus::saved);
    EXPECT_FALSE(indicator->isSpinning());
    indicator->setStatus(SaveStatus::saving);
    EXPECT_TRUE(indicator->isSpinning());
    indicator->hide();
    EXPECT_FALSE(indicator->isSpinning()) << "a hidden indicator costs nothing";
    indicator->show();
    EXPECT_TRUE(indicator->isSpinning());
    // Hiding the host makes the child invisible without a call to its own hide(), so the indicator
    // has to react to its real visibility.
    host.hide();
    EXPECT_FALSE(indicator->isSpinning()) << "nor one whose window is hidden";
}

TEST(SaveStatusIndicatorTest, StatusNames)
{
    EXPECT_EQ(toString(SaveStatus::saving), QStringLiteral("SaveStatus.saving"));
    EXPECT_EQ(toString(SaveStatus::saved), QStringLiteral("SaveStatus.saved"));
}

} // namespace
