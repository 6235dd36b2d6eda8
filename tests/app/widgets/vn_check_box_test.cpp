/*
 * Simulated clicks and key presses toggle a labelled check box, and the values passed to its
 * callback are collected and compared with what it shows. By default the box holds its own state:
 * a click changes it and a later setValue does not. With followValue a click merely reports the
 * wanted value, and the mark changes when the callback hands that value back through setValue.
 */
#include "app/widgets/vn_check_box.h"
#include "lumenkit/widgets/button/round_check_box.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(VnCheckBoxTest, WithoutFollowingTheBoxKeepsWhatTheUserMadeIt)
{
    std::vector<bool> reported;
    VnCheckBox box(false, QStringLiteral("开机自启"), [&](bool v) { reported.push_back(v); });
    box.show();
    QTest::mouseClick(box.label(), Qt::LeftButton);
    EXPECT_TRUE(box.isChecked());
    EXPECT_TRUE(box.box()->isChecked());
    QTest::mouseClick(&box, Qt::LeftButton);
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(reported, (std::vector<bool>{true, false}));
    box.setValue(true);
    EXPECT_FALSE(box.isChecked()) << "a new value from the screen is not shown";
}

TEST(VnCheckBoxTest, FollowingTheValueTheScreenDecides)
{
    struct Row {
        const char* name;
        bool screenPassesTheNewValue;
        bool shown;
    };
    const Row rows[] = {{"the screen passes the new value", true, true},
                        {"the screen keeps the old value", false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VnCheckBoxOptions options;
        options.followValue = true;
        // The callback needs the box it is being passed to, so the pointer is filled in after
        // construction and before the click.
        VnCheckBox* self = nullptr;
        std::vector<bool> reported;
        VnCheckBox box(false, QStringLiteral("同步"), [&](bool v) {
            reported.push_back(v);
            if (row.screenPassesTheNewValue)
                self->setValue(v);
        }, options);
        self = &box;
        box.show();
        QTest::mouseClick(&box, Qt::LeftButton);
        // A single report also shows that setValue, called from inside the callback, does not
        // report again.
        EXPECT_EQ(reported, std::vector<bool>{true});
        EXPECT_EQ(box.isChecked(), row.shown);
        EXPECT_EQ(box.box()->isChecked(), row.shown);
    }
}

TEST(VnCheckBoxTest, SpaceTogglesAndTheLabelIsPlainText)
{
    int calls = 0;
    VnCheckBox box(false, QStringLiteral("<b>粗</b>"), [&](bool) { ++calls; });
    box.show();
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(box.label()->textFormat(), Qt::PlainText);
}

} // namespace
