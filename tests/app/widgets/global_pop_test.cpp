/*
 * Drives a BubblePopup through its life on the overlay of OverlayFixture: show, placement, then an
 * end by the timer, by a second show or by close(). show() only schedules the bubble, so current()
 * stays null until a later turn of the event loop, and the layer must also be measured before its
 * geometry means anything; the tests therefore wait for both. Positions are written in the host's
 * coordinates and mapped to global ones for show(). The auto-close timer is fired by hand, so no
 * test sits through its two seconds.
 */
#include "app/widgets/global_pop.h"
#include "tests/support/overlay_fixture.h"
#include "tests/support/wait_until.h"

#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The popup gets a callable that reads `overlay` through `this`, not the overlay itself, so it
// must not outlive the fixture.
class BubblePopupTest : public OverlayFixture {
protected:
    void SetUp() override
    {
        OverlayFixture::SetUp();
        bubbles = std::make_unique<BubblePopup>([this] { return overlay; });
    }
    void TearDown() override
    {
        // The popup goes before the base tears down, while the overlay its callable returns is
        // still there.
        bubbles.reset();
        OverlayFixture::TearDown();
    }

    static QLabel* text(const QString& s)
    {
        auto* label = new QLabel(s);
        label->setTextFormat(Qt::PlainText);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(palette);
        return label;
    }
    QPoint global(QPoint inHost) const { return host->mapToGlobal(inHost); }

    // Runs one more turn of the event loop: what "the end of the frame" means here.
    static void nextTurn()
    {
        // `done` is captured by reference, so the wait must see the timer fire before this frame
        // ends. A failed ASSERT here leaves only nextTurn(), not the calling test.
        bool done = false;
        QTimer::singleShot(0, [&] { done = true; });
        ASSERT_TRUE(waitUntil([&] { return done; }));
    }
    // timeout is a private signal that outside code can't emit, so it is invoked by name. On the
    // same thread the connected slots have run by the time this returns.
    static void fire(QTimer* timer) { QMetaObject::invokeMethod(timer, "timeout"); }

    std::unique_ptr<BubblePopup> bubbles;
};

TEST_F(BubblePopupTest, ShowsCentredOverThePointOnceMeasured)
{
    bubbles->show(QColor(0xFF333333), text(QStringLiteral("修改标记：第一条伏笔")), global(QPoint(400, 300)));
    EXPECT_EQ(bubbles->current(), nullptr) << "added on the next turn";
    ASSERT_TRUE(waitUntil([&] { return bubbles->current() && bubbles->current()->isMeasured(); }));
    BubbleLayer* layer = bubbles->current();
    const QRect bubble = layer->bubbleRect();
    EXPECT_EQ(bubble.left(), 400 - bubble.width() / 2) << "centred over the point";
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: the lower edge is 300 +
    // 6 = 306.
    EXPECT_EQ(bubble.bottom() + 1, 306) << "the arrow's tip lies 6 below the point";
    EXPECT_EQ(layer->content()->geometry().topLeft(), bubble.topLeft() + QPoint(8, 8));
    EXPECT_TRUE(layer->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(bubbles->autoCloseTimer()->isActive());
    EXPECT_EQ(bubbles->autoCloseTimer()->interval(), 2000);
    saveScreenshot(host.get(), QStringLiteral("bubble_popup"));

    fire(bubbles->autoCloseTimer());
    EXPECT_EQ(bubbles->current(), nullptr) << "the timer closes it";
    // Invoking the signal doesn't stop a QTimer, so an inactive timer shows that closing stopped
    // it.
    EXPECT_FALSE(bubbles->autoCloseTimer()->isActive());
}

TEST_F(BubblePopupTest, ASecondShowReplacesTheFirstAndRestartsTheWait)
{
    bubbles->show(Qt::black, text(QStringLiteral("一")), global(QPoint(200, 200)));
    ASSERT_TRUE(waitUntil([&] { return bubbles->current() && bubbles->current()->isMeasured(); }));
    // A QPointer turns null when the layer is deleted, so the old bubble can be asked about after
    // its replacement.
    QPointer<BubbleLayer> first = bubbles->current();
    // Let some of the first bubble's 2 s pass.
    const int firstLeft = bubbles->autoCloseTimer()->remainingTime();
    // At least 100 ms must be gone, or a restarted wait could not be told from one that simply ran
    // on.
    ASSERT_TRUE(waitUntil([&] { return bubbles->autoCloseTimer()->remainingTime() < firstLeft - 100; }));

    const int leftBefore = bubbles->autoCloseTimer()->remainingTime();
    bubbles->show(Qt::black, text(QStringLiteral("二")), global(QPoint(500, 200)));
    EXPECT_GT(bubbles->autoCloseTimer()->remainingTime(), leftBefore) << "the 2 s start again";
    EXPECT_TRUE(!first || !first->isVisible()) << "a placed bubble goes at once";
    ASSERT_TRUE(waitUntil([&] { return bubbles->current() && bubbles->current()->isMeasured(); }));
    EXPECT_NE(bubbles->current(), first.data());
    EXPECT_EQ(bubbles->current()->anchor(), QPoint(500, 200));
    EXPECT_TRUE(waitUntil([&] { return first.isNull(); }));
    EXPECT_EQ(overlay->toasts().size(), 1) << "never more than one bubble";
    EXPECT_TRUE(bubbles->autoCloseTimer()->isActive());
    fire(bubbles->autoCloseTimer());
    EXPECT_EQ(bubbles->current(), nullptr);
}

TEST_F(BubblePopupTest, CloseWithoutABubbleRunsTheCallbackAtTheEndOfTheTurn)
{
    int calls = 0;
    bubbles->close([&] { ++calls; });
    // Even with nothing to close, the callback must not run inside close() itself.
    EXPECT_EQ(calls, 0);
    nextTurn();
    EXPECT_EQ(calls, 1);
}

TEST_F(BubblePopupTest, CloseRightAfterShowRemovesTheNewBubble)
{
    // Once with no bubble before, once replacing a placed one.
    for (bool replacing : {false, true}) {
        SCOPED_TRACE(replacing);
        if (replacing) {
            bubbles->show(Qt::black, text(QStringLiteral("旧")), global(QPoint(100, 100)));
            ASSERT_TRUE(waitUntil([&] { return bubbles->current() && bubbles->current()->isMeasured(); }));
        }
        int calls = 0;
        bubbles->show(Qt::black, text(QStringLiteral("新")), global(QPoint(300, 300)));
        // No turn has passed since show(), so the new bubble is still pending; close() has to
        // cancel it and report later, unlike the immediate close of a placed one.
        bubbles->close([&] { ++calls; });
        EXPECT_EQ(calls, 0);
        ASSERT_TRUE(waitUntil([&] { return calls == 1; }));
        EXPECT_EQ(bubbles->current(), nullptr);
        EXPECT_FALSE(bubbles->autoCloseTimer()->isActive());
        EXPECT_TRUE(waitUntil([&] { return overlay->toasts().isEmpty(); }));
    }
}

TEST_F(BubblePopupTest, CloseOfAPlacedBubbleIsImmediate)
{
    bubbles->show(Qt::black, text(QStringLiteral("一")), global(QPoint(200, 200)));
    ASSERT_TRUE(waitUntil([&] { return bubbles->current() && bubbles->current()->isMeasured(); }));
    int calls = 0;
    bubbles->close([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(bubbles->current(), nullptr);
}

} // namespace
