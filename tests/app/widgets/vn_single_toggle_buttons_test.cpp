/*
 * Clicks the parts of a three-part toggle and checks that it reports the picked index without
 * moving its own selection, which follows when the owner calls setSelectedIndex.
 */
#include "app/widgets/vn_single_toggle_buttons.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The second colour becomes the text of the selected segment, the third the text of the others,
// and 14 is the text size in pixels.
VnToggleStyle style()
{
    return {QColor(0xFF0A84FF), QColor(Qt::white), QColor(0xFF595959), QColor(0xFF0A84FF), 14};
}

TEST(VnSingleToggleButtonsTest, ThreeTextsTwoDividersAndTheSelectedSegmentStillReports)
{
    std::vector<int> picked;
    VnSingleToggleButtons toggle(1, style(),
                                 {new QLabel(QStringLiteral("按天")), new QLabel(QStringLiteral("按月")),
                                  new QLabel(QStringLiteral("按年"))},
                                 [&](int i) { picked.push_back(i); });
    toggle.show();
    EXPECT_EQ(toggle.dividerCount(), 2);
    ASSERT_EQ(toggle.segments().size(), 3);
    EXPECT_EQ(toggle.segments().at(0)->height(), 30);
    QTest::mouseClick(toggle.segments().at(1), Qt::LeftButton);
    QTest::mouseClick(toggle.segments().at(2), Qt::LeftButton);
    // Segment 1 was selected from the start and is reported all the same, so the callback means a
    // click and not a change.
    EXPECT_EQ(picked, (std::vector<int>{1, 2}));
    EXPECT_TRUE(toggle.segments().at(1)->isSelected()) << "it shows the index it is given, not the click";
    toggle.setSelectedIndex(2);
    EXPECT_TRUE(toggle.segments().at(2)->isSelected());
    EXPECT_EQ(toggle.segments().at(2)->child()->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(toggle.segments().at(0)->child()->palette().color(QPalette::WindowText), QColor(0xFF595959));

    toggle.segments().at(0)->setFocus();
    QTest::keyClick(toggle.segments().at(0), Qt::Key_Space);
    EXPECT_EQ(picked.back(), 0) << "segments are buttons the keyboard reaches";
}

} // namespace
