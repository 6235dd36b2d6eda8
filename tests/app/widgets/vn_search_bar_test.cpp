/*
 * Types into a search bar and clears it, checking that typed text reaches the callback after a
 * pause, that the clear button reports at once and then once more when the pause is over, and that
 * a text scale enlarges the bar.
 */
#include "app/widgets/vn_search_bar.h"
#include "lumenkit/widgets/searchBar/rv_search_bar.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "tests/support/wait_until.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(VnSearchBarTest, TypingReportsOnceAfterThePauseAndClearingReportsTwice)
{
    QStringList reports;
    VnSearchBar bar(QColor(0xFF262626), QStringLiteral("输入思维导图名称搜索"), [&](const QString& t) { reports << t; });
    bar.resize(300, 40);
    bar.show();
    EXPECT_EQ(bar.bar()->height(), 40);
    EXPECT_EQ(bar.bar()->fieldBox()->height(), 30);
    EXPECT_FALSE(bar.bar()->isCancelShown());
    QLineEdit* edit = bar.bar()->field()->lineEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->placeholderText(), QStringLiteral("输入思维导图名称搜索"));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("ren"));
    // The keys arrive faster than the pause runs out, so the list is still empty and the delay is
    // pending; a report per key would already show here.
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_TRUE(bar.bar()->field()->isDelayPending());
    ASSERT_TRUE(waitUntil([&] { return !reports.isEmpty(); }));
    EXPECT_EQ(reports, QStringList{QStringLiteral("ren")});

    EXPECT_TRUE(bar.clearButton()->isVisible());
    QTest::mouseClick(bar.clearButton(), Qt::LeftButton);
    EXPECT_EQ(reports.size(), 2);
    EXPECT_EQ(reports.last(), QString()) << "the empty text at once";
    EXPECT_EQ(edit->text(), QString());
    EXPECT_FALSE(edit->hasFocus());
    EXPECT_FALSE(bar.clearButton()->isVisible());
    // The third report comes with the delay, so it has to be waited for.
    ASSERT_TRUE(waitUntil([&] { return reports.size() == 3; }));
    EXPECT_EQ(reports.last(), QString()) << "and again after the pause";
}

TEST(VnSearchBarTest, TheTextScaleSizesTheField)
{
    VnSearchBar bar(Qt::black, QString(), {}, 1.5);
    // 40 × 1.5 = 60 and 30 × 1.5 = 45: both heights grow from the unscaled sizes by the same
    // factor.
    EXPECT_EQ(bar.bar()->height(), 60);
    EXPECT_EQ(bar.bar()->fieldBox()->height(), 45);
    EXPECT_EQ(bar.bar()->field()->lineEdit()->placeholderText(), QStringLiteral("搜索"));
}

} // namespace
