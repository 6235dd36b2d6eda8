/*
 * Checks how toasts choose their duration and offset, and how they come and go over a page. The
 * fixture tests raise a toast through RvToast, then read it back from the overlay as a ToastChild
 * and from RvToast::lastToast() as a handle. That handle stays usable after its toast has left the
 * screen, so a test can call dismiss() by hand where a late timer would.
 */
#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include "lumenkit/utils/toast_util.h"

#include <QSignalSpy>

namespace {

class ToastTest : public OverlayFixture {
protected:
    // Gives null when the overlay is empty and also when its newest widget is not a ToastChild, so
    // callers that dereference it count on a toast being up.
    ToastChild* shownToast() const
    {
        const auto toasts = overlay->toasts();
        return toasts.isEmpty() ? nullptr : qobject_cast<ToastChild*>(toasts.last());
    }
};

} // namespace

TEST(ToastDurationTest, GrowsWithTheTextUpToFiveSeconds)
{
    // The lengths sit on both sides of each change: 3 gives 1 second and 4 gives 2, 20 and 21 part
    // 2 from 3, and 54 already reaches the cap that 200 keeps.
    const struct {
        int length;
        int seconds;
    } cases[] = {{0, 1}, {3, 1}, {4, 2}, {5, 2}, {20, 2}, {21, 3}, {36, 3}, {37, 4}, {53, 4}, {54, 5}, {200, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(RvToast::durationSeconds(QString(c.length, QChar(u'字'))), c.seconds) << c.length;
    EXPECT_EQ(RvToast::durationSeconds(QStringLiteral("保存成功！")), 2);
    // UTF-16 code units: a character outside the BMP counts twice.
    EXPECT_EQ(RvToast::durationSeconds(QString::fromUcs4(U"\U00020000\U00020000")), 2);
}

TEST(ToastOffsetTest, AGivenOffsetCountsTwice)
{
    // A given offset is doubled, 134 to 268, while the defaults, 80 at the edges and 0 in the
    // centre, are final values.
    EXPECT_EQ(RvToast::getVerticalOffset(RvToastGravity::bottom, 134.0), 268.0);
    EXPECT_EQ(RvToast::getVerticalOffset(RvToastGravity::bottom, std::nullopt), 80.0);
    EXPECT_EQ(RvToast::getVerticalOffset(RvToastGravity::top, std::nullopt), 80.0);
    EXPECT_EQ(RvToast::getVerticalOffset(RvToastGravity::center, std::nullopt), 0.0);
    EXPECT_EQ(RvToast::getVerticalOffset(RvToastGravity::center, 10.0), 20.0);
}

TEST_F(ToastTest, ANewToastReplacesTheOldOneAndTheOldTimerRemovesNothing)
{
    RvToast::showNormal(QStringLiteral("第一条"));
    auto first = RvToast::lastToast();
    ASSERT_TRUE(first && first->isShowing());
    RvToast::showNormal(QStringLiteral("保存成功！"));
    auto second = RvToast::lastToast();
    EXPECT_FALSE(first->isShowing());
    ASSERT_EQ(overlay->toasts().size(), 1);
    EXPECT_EQ(shownToast()->text(), QStringLiteral("保存成功！"));
    EXPECT_EQ(second->seconds(), 2);

    first->dismiss(); // what the first toast's timer does when it fires
    EXPECT_TRUE(second->isShowing());
    EXPECT_EQ(overlay->toasts().size(), 1);

    second->dismiss();
    EXPECT_TRUE(overlay->toasts().isEmpty());
}

TEST_F(ToastTest, RemovesItselfAfterItsDuration)
{
    RvToast::showNormal(QStringLiteral("好"));
    ASSERT_EQ(RvToast::lastToast()->seconds(), 1);
    ASSERT_TRUE(waitUntil([&] { return overlay->toasts().isEmpty(); }, 3000)) << "overlay->toasts().isEmpty()";
    EXPECT_FALSE(RvToast::lastToast()->isShowing());
}

TEST_F(ToastTest, AbsentTextShowsNothingAndLeavesTheToastOnScreen)
{
    RvToast::showNormal(QStringLiteral("在屏幕上"));
    // A null text has to be turned away before the old toast is replaced, or the screen would be
    // left empty.
    RvToast::showNormal(QString());
    RvToast::showSuccess(QString());
    ASSERT_NE(shownToast(), nullptr);
    EXPECT_EQ(shownToast()->text(), QStringLiteral("在屏幕上"));
}

TEST_F(ToastTest, PlacesTheBoxByGravity)
{
    RvToast::showNormal(QStringLiteral("顶部"), RvToastGravity::top);
    EXPECT_EQ(shownToast()->boxRect().top(), 80);

    RvToast::showNormal(QStringLiteral("底部"));
    const QRect box = shownToast()->boxRect();
    // QRect::bottom() is the last row inside the box, hence the extra 1. The gap of 268 is an
    // offset of 134 counted twice.
    EXPECT_EQ(800 - box.bottom() - 1, 268);
    // QRect::center() rounds down: a box 100 wide starting at 590 ends at 689 and gives 639, one
    // left of the true middle of 1280.
    EXPECT_EQ(box.center().x(), 640 - (box.width() % 2 == 0 ? 1 : 0));
    EXPECT_EQ(shownToast()->background(), QColor(0, 0, 0, 166));
    EXPECT_EQ(shownToast()->radius(), 4);
    saveScreenshot(host.get(), QStringLiteral("toast-normal"));

    RvToast::showInCenter(page, QStringLiteral("居中"));
    const QRect centred = shownToast()->boxRect();
    EXPECT_NEAR(centred.center().y(), 400, 1);
    EXPECT_EQ(shownToast()->background(), QColor(0xFF222222));
    EXPECT_EQ(shownToast()->radius(), 8);
}

TEST_F(ToastTest, LongTextWrapsWithinTheWindow)
{
    RvToast::showNormal(QString(300, QChar(u'长')));
    const QRect box = shownToast()->boxRect();
    EXPECT_GE(box.left(), 20);
    EXPECT_LE(box.right(), 1280 - 20);
    EXPECT_GT(box.height(), 60);
}

TEST_F(ToastTest, SuccessCarriesTheIcon)
{
    RvToast::showSuccess(QStringLiteral("完成"));
    ASSERT_NE(shownToast(), nullptr);
    EXPECT_TRUE(shownToast()->hasLeadingIcon());
    saveScreenshot(host.get(), QStringLiteral("toast-success"));
}

TEST_F(ToastTest, ClicksPassThroughToTheViewBeneath)
{
    QSignalSpy pageClicks(page, &QPushButton::clicked);
    RvToast::showInCenter(page, QStringLiteral("点我也没用"));
    const QRect box = shownToast()->boxRect();
    clickAt(box.center());
    EXPECT_EQ(pageClicks.count(), 1);
}

TEST_F(ToastTest, NoOverlayShowsNothing)
{
    RvToast::showNormal(QStringLiteral("在屏幕上"));
    QWidget stray;
    // The stray widget has no overlay, and the call must give up before it removes the toast
    // already showing.
    RvToast::show(QStringLiteral("无处可去"), &stray, RvToastGravity::center);
    EXPECT_EQ(shownToast()->text(), QStringLiteral("在屏幕上"));
}

TEST_F(ToastTest, AToastWhoseWindowWentIsNotShowing)
{
    RvToast::showNormal(QStringLiteral("在屏幕上"));
    const auto toast = RvToast::lastToast();
    ASSERT_TRUE(toast && toast->isShowing());
    host.reset(); // a page's window closed with its toast still up
    EXPECT_FALSE(toast->isShowing());
    // The handle outlives the widget, so it has to notice the deletion; with a stale pointer the
    // later dismiss() would touch freed memory.
    EXPECT_EQ(toast->entry(), nullptr);
    toast->dismiss(); // what its timer does when it fires later
}
