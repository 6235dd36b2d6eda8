// Pull-to-refresh on a desktop list: the wheel turned up at the top, a drag down past the threshold
// and F5 ask for one refresh; a pull that is too short, a wheel turned down, a list scrolled away
// from its top and pulls during a refresh ask for none.
#include "lumenkit/widgets/list/rv_pull_refresh.h"

#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

class RvPullRefreshTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list = new QListWidget;
        for (int i = 0; i < 100; ++i)
            list->addItem(QStringLiteral("第%1行").arg(i));
        pull = std::make_unique<RvPullRefresh>(list);
        // The callback only counts and leaves the refresh running, so a test decides itself when
        // finishRefresh ends it and can send more input before that.
        pull->setOnRefresh([this] { ++refreshes; });
        pull->resize(300, 400);
        pull->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pull.get()));
    }

    void wheel(int dy)
    {
        QWidget* viewport = list->viewport();
        // The first delta (pixels) is empty and dy goes in as the angle delta, where 120 is one
        // notch of an ordinary wheel and a positive value turns up.
        QWheelEvent event(QPointF(20, 20), viewport->mapToGlobal(QPointF(20, 20)), {}, {0, dy}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &event);
    }

    void drag(int dy)
    {
        QWidget* viewport = list->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(20, 20));
        QMouseEvent move(QEvent::MouseMove, QPointF(20, 20 + dy), viewport->mapToGlobal(QPointF(20, 20 + dy)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
        // The text is read while the button is still held, because the release ends the pull. A
        // distance equal to kDragThreshold already counts as far enough.
        if (dy > 0)
            EXPECT_EQ(pull->indicator()->text(),
                      dy >= RvPullRefresh::kDragThreshold ? RvPullRefresh::kReleaseText : RvPullRefresh::kPullText);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(20, 20 + dy));
    }

    QListWidget* list = nullptr;
    std::unique_ptr<RvPullRefresh> pull;
    int refreshes = 0;
};

TEST_F(RvPullRefreshTest, TheWheelAtTheTopRefreshesOncePastTheThreshold)
{
    wheel(120);
    EXPECT_EQ(refreshes, 0);
    EXPECT_TRUE(pull->indicator()->isVisible());
    EXPECT_EQ(pull->indicator()->text(), RvPullRefresh::kPullText);
    // The turns add up: 120 only shows the pull text, and the second turn brings the sum to 240
    // and starts the refresh.
    wheel(120);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(pull->indicator()->text(), RvPullRefresh::kRefreshingText);
    wheel(240);
    QTest::keyClick(list, Qt::Key_F5);
    EXPECT_EQ(refreshes, 1) << "one refresh at a time";
    pull->finishRefresh();
    EXPECT_FALSE(pull->indicator()->isVisible());
    QTest::keyClick(list, Qt::Key_F5);
    EXPECT_EQ(refreshes, 2);
}

TEST_F(RvPullRefreshTest, OnlyAPullFromTheTopCounts)
{
    wheel(120);
    wheel(-120);
    // The two upward turns make 240, which is enough in the test above, so the count stays 0 only
    // because the turn down takes the first 120 away.
    wheel(120);
    EXPECT_EQ(refreshes, 0) << "turning down starts the pull again";
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    // 240 would be enough at the top, so only the scroll position can hold this one back.
    wheel(240);
    EXPECT_EQ(refreshes, 0) << "away from the top the wheel scrolls";
    list->verticalScrollBar()->setValue(0);

    drag(RvPullRefresh::kDragThreshold - 10);
    EXPECT_EQ(refreshes, 0);
    EXPECT_FALSE(pull->indicator()->isVisible());
    drag(RvPullRefresh::kDragThreshold + 5);
    EXPECT_EQ(refreshes, 1);
}

} // namespace
