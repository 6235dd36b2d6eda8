/*
 * Clicks a close button at chosen points and counts the callbacks, to pin down which part of the
 * widget reacts, then compares the opacity of its active and inactive forms.
 */
#include "app/widgets/close_button.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(CloseButtonTest, TheWholeBoxClosesAndTheMarginDoesNot)
{
    int taps = 0;
    CloseButton button(true, [&] { ++taps; });
    // The widget is wider than its box: 8 pixels of margin on the left, then the 16 pixel square.
    EXPECT_EQ(button.size(), QSize(8 + 16, 16));
    EXPECT_EQ(button.boxRect(), QRect(8, 0, 16, 16));
    struct Row {
        const char* name;
        QPoint at;
        int taps;
    };
    const Row rows[] = {
        {"the cross's centre", QPoint(16, 8), 1},
        {"an empty corner of the box", QPoint(9, 1), 1},
        {"the margin on the left", QPoint(3, 8), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row expects the count of its own click, so the shared counter starts again from
        // zero.
        taps = 0;
        QTest::mouseClick(&button, Qt::LeftButton, {}, row.at);
        EXPECT_EQ(taps, row.taps);
    }
}

TEST(CloseButtonTest, InactiveTabsDrawItFainter)
{
    EXPECT_EQ(CloseButton(true, {}).drawOpacity(), 1.0);
    EXPECT_EQ(CloseButton(false, {}).drawOpacity(), 0.4);
}

} // namespace
