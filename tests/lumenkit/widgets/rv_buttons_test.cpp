/*
 * Checks the look, callbacks, click guard and keyboard use of the button widgets. A test places a
 * widget in the fixture's window, taps its centre and reads back what the callback recorded and
 * what the widget shows. Guarded buttons share one global guard, and its time comes from the
 * fixture's counter, so a test moves time on by adding to that counter. Time stands still between
 * taps otherwise, which makes two taps in a row the quickest possible double click.
 */
#include "lumenkit/widgets/button/round_check_box.h"
#include "lumenkit/widgets/button/rv_bottom_button.h"
#include "lumenkit/widgets/button/rv_check_box.h"
#include "lumenkit/widgets/button/rv_checked_button.h"
#include "lumenkit/utils/rv_multi_click_util.h"
#include "lumenkit/widgets/button/rv_count_down_button.h"
#include "lumenkit/widgets/button/rv_icon_button.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/button/rv_outline_button.h"
#include "lumenkit/widgets/button/rv_small_button.h"
#include "lumenkit/widgets/button/rv_underline_button.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The guard reads an injected clock, so the 500 ms rule is tested without waiting.
class ButtonsTest : public ::testing::Test {
protected:
    // The guard is global: the reset forgets taps accepted by earlier tests, and the new clock
    // must be in place before the first tap.
    void SetUp() override
    {
        RvMultiClickUtil::reset();
        RvMultiClickUtil::setClock([this] { return now * 1000; }); // microseconds
        window = std::make_unique<QWidget>();
        window->resize(400, 300);
        window->show();
    }
    // The clock lambda holds a pointer to this fixture, so it has to be removed before the fixture
    // is destroyed.
    void TearDown() override { RvMultiClickUtil::setClock({}); }

    // Hands the widget to the window, which deletes it at the end. Setting a parent hides a
    // widget, so it needs its own show() even though the window is already visible.
    template <class W>
    W* place(W* widget)
    {
        widget->setParent(window.get());
        widget->adjustSize();
        widget->show();
        return widget;
    }
    static void tap(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    qint64 now = 10'000;
    std::unique_ptr<QWidget> window;
};

} // namespace

TEST_F(ButtonsTest, InkWellBorderAndPaddingRules)
{
    auto* well = place(new RvInkWell(new QLabel(QStringLiteral("x"))));
    well->setBgColor(Qt::red);
    well->setBorderWidth(1);
    EXPECT_EQ(well->effectiveBorderColor(), QColor(Qt::red)); // transparent border takes the background
    well->setBorderColor(Qt::blue);
    EXPECT_EQ(well->effectiveBorderColor(), QColor(Qt::blue));
    well->setPadding(8, 6);
    well->setBorderWidth(2);
    // The border is taken out of the padding, so the content stays in place when the border grows:
    // 8 - 2 = 6 at the sides and 6 - 2 = 4 above and below.
    EXPECT_EQ(well->innerPadding(), QMargins(6, 4, 6, 4));
    well->setBorderWidth(10);
    EXPECT_EQ(well->innerPadding(), QMargins(0, 0, 0, 0)); // never negative
}

TEST_F(ButtonsTest, InkWellFeedbackAndCallbacks)
{
    QStringList events;
    auto* well = place(new RvInkWell(new QLabel(QStringLiteral("区域"))));
    // A known size makes sure that the point (10, 10) used for the right click lies inside.
    well->resize(100, 40);
    well->setOnTapUp([&](QPointF) { events << "up"; });
    well->setOnTap([&] { events << "tap"; });
    well->setOnSecondaryTapUp([&](QPointF) { events << "secondary"; });
    tap(well);
    QTest::mouseClick(well, Qt::RightButton, {}, QPoint(10, 10));
    // The order matters: a left click reports the release with its point before the tap itself,
    // and a right click reports only the secondary event.
    EXPECT_EQ(events, (QStringList{"up", "tap", "secondary"}));

    well->setSplash(false);
    // The enter event is sent by hand, so the hover state does not depend on where the real
    // pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(well, &enter);
    EXPECT_EQ(well->feedbackColor().alpha(), 0); // no hover effect at all
    // A hover colour set explicitly is shown even though the splash is off.
    well->setHoverColor(QColor(Qt::green));
    EXPECT_EQ(well->feedbackColor(), QColor(Qt::green));
}

TEST_F(ButtonsTest, GuardedButtonsShareOneGuard)
{
    int outline = 0, small = 0, underline = 0, bottom = 0;
    auto* a = place(new RvOutlineButton(QStringLiteral("描边"), [&] { ++outline; }));
    auto* b = place(new RvSmallButton(QStringLiteral("小"), false, [&](bool) { ++small; }));
    auto* c = place(new RvUnderlineButton(QStringLiteral("下划线"), [&] { ++underline; }));
    auto* d = place(new RvBottomButton(QStringLiteral("重新生成"), [&](bool) { ++bottom; }));
    tap(a->inkWell());
    // With the first tap accepted at 10000 ms, both taps at 10200 fall within its 500 ms.
    now += 200;
    tap(a->inkWell());
    tap(b->inkWell()); // another control within 500 ms: blocked too
    EXPECT_EQ(outline, 1);
    EXPECT_EQ(small, 0);
    now += 301; // 501 ms after the accepted one
    // The blocked taps were only 301 ms ago, so accepting this one shows that a blocked tap does
    // not start the wait again.
    tap(b->inkWell());
    EXPECT_EQ(small, 1);
    now += 500; // exactly 500 ms: still blocked
    tap(c->inkWell());
    EXPECT_EQ(underline, 0);
    now += 1;
    // The time is now 11002, which is 501 ms after the accepted tap at 10501 and 1 ms after the
    // blocked one.
    tap(c->inkWell());
    now += 600;
    tap(d->button()->inkWell());
    EXPECT_EQ(underline, 1);
    EXPECT_EQ(bottom, 1);
}

TEST_F(ButtonsTest, IconButtonWithoutGuardReportsEveryTap)
{
    int taps = 0;
    // The last argument turns the guard off. Both taps below happen at the same clock time and
    // still count.
    auto* free = place(new RvIconButton(new QLabel(QStringLiteral("i")), 32, [&] { ++taps; }, false));
    EXPECT_EQ(free->size(), QSize(32, 32));
    // The radius is half the size, 32 / 2, which makes the surface a circle.
    EXPECT_EQ(free->inkWell()->radius(), 16);
    tap(free->inkWell());
    tap(free->inkWell());
    EXPECT_EQ(taps, 2);
    auto* guarded = place(new RvIconButton(new QLabel(QStringLiteral("g")), 48, [&] { ++taps; }, true));
    tap(guarded->inkWell());
    tap(guarded->inkWell());
    // Two taps from the free button and one from the guarded one; its second tap is dropped.
    EXPECT_EQ(taps, 3);
}

TEST_F(ButtonsTest, SmallButtonBackgroundRules)
{
    EXPECT_EQ(RvSmallButton::backgroundFor(true, QColor(Qt::red)), QColor(Qt::red)); // given wins over grey
    EXPECT_EQ(RvSmallButton::backgroundFor(true, std::nullopt), QColor(0xFFDDDDDD));
    EXPECT_EQ(RvSmallButton::backgroundFor(false, std::nullopt), QColor(0xFF3A559B)); // theme primary
    bool reported = false;
    // A grey button is not disabled: it still answers a tap and passes its grey flag on, so the
    // owner can decide what to do.
    auto* grey = place(new RvSmallButton(QStringLiteral("灰"), true, [&](bool g) { reported = g; }));
    tap(grey->inkWell());
    EXPECT_TRUE(reported);
}

TEST_F(ButtonsTest, CheckedButtonShowsWhatItsParentPasses)
{
    std::vector<bool> changes;
    // This button changes its own state on a tap and then reports it, unlike a control that waits
    // for its parent. The parent can only correct it afterwards through setChecked.
    auto* button = place(new RvCheckedButton(false, QStringLiteral("已选"), QStringLiteral("未选"),
                                             [&](bool v) { changes.push_back(v); }));
    EXPECT_EQ(button->text(), QStringLiteral("未选"));
    tap(button->inkWell());
    EXPECT_EQ(changes, std::vector<bool>{true});
    EXPECT_EQ(button->text(), QStringLiteral("已选"));
    // The parent ignored the change and rebuilds with its own value.
    button->setChecked(false);
    EXPECT_EQ(button->text(), QStringLiteral("未选"));
    // Not guarded: a quick second tap counts.
    tap(button->inkWell());
    tap(button->inkWell());
    // One report comes from the first tap and two from the quick pair. The setChecked(false) call
    // in between added none, so the callback hears about taps only.
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(ButtonsTest, RoundCheckBoxTapsOnlyWithACallback)
{
    // Without a callback the box is a mere display and ignores the tap.
    auto* inert = place(new RoundCheckBox(false));
    tap(inert);
    EXPECT_FALSE(inert->isChecked());
    std::vector<bool> taps;
    RoundCheckBoxStyle round;
    round.isRound = true;
    round.size = 20;
    auto* box = place(new RoundCheckBox(false, [&](bool v) { taps.push_back(v); }, round));
    // A round box uses half its size as corner radius: 20 / 2 = 10.
    EXPECT_EQ(box->cornerRadius(), 10);
    EXPECT_EQ(box->borderColor(), QColor(0xFFBFBFBF));
    tap(box);
    EXPECT_EQ(taps, std::vector<bool>{true});
    EXPECT_EQ(box->fillColor(), QColor(0xFF0A84FF));
    box->setValue(false);
    EXPECT_FALSE(box->isChecked());
}

TEST_F(ButtonsTest, CheckBoxPicksItsPicture)
{
    // This box has no text or callback to check; the picture name alone shows which state it
    // paints.
    RvCheckBox box(true, Qt::red);
    EXPECT_EQ(box.size(), QSize(16, 16));
    EXPECT_EQ(box.imageName(), QStringLiteral("assets/images/common/ic_yixuan_16_fang.png"));
    box.setChecked(false);
    EXPECT_EQ(box.imageName(), QStringLiteral("assets/images/common/ic_weixuan_16_fang.png"));
}

// A keyboard user reaches the tappable check boxes with Tab and flips them with Space, as with
// any desktop check box; the display-only ones take neither focus nor keys.
TEST_F(ButtonsTest, CheckBoxesAnswerSpaceOnlyWhenTappable)
{
    std::vector<bool> reported;
    auto* checkedButton = place(new RvCheckedButton(false, QStringLiteral("已选"), QStringLiteral("未选"),
                                                    [&](bool v) { reported.push_back(v); }));
    auto* tappableBox = place(new RoundCheckBox(false, [&](bool v) { reported.push_back(v); }));
    auto* shownBox = place(new RoundCheckBox(false));
    auto* pictureBox = place(new RvCheckBox(false, Qt::red));
    // The first two rows have a callback and take keys, the other two have none. All start
    // unchecked, and the counts below rely on that.
    struct Row {
        const char* what;
        QAbstractButton* button;
        bool takesKeys;
    } rows[] = {
        {"checked button", checkedButton, true},
        {"round box with a tap callback", tappableBox, true},
        {"round box shown inside another control", shownBox, false},
        {"picture check box", pictureBox, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Both callbacks write to the same list, so the previous row's report is removed first.
        reported.clear();
        // A new spy for each row starts its count at 0, before the key is sent.
        QSignalSpy toggled(row.button, &QAbstractButton::toggled);
        EXPECT_TRUE(row.button->isCheckable());
        // Keys and focus go together: a display-only box must not become a stop on the Tab path.
        EXPECT_EQ(row.button->focusPolicy() != Qt::NoFocus, row.takesKeys);
        QTest::keyClick(row.button, Qt::Key_Space);
        EXPECT_EQ(row.button->isChecked(), row.takesKeys);
        EXPECT_EQ(reported, row.takesKeys ? std::vector<bool>{true} : std::vector<bool>{});
        EXPECT_EQ(toggled.count(), row.takesKeys ? 1 : 0);
        // The parent's value always shows and is announced, whoever set it.
        row.button->setChecked(false);
        EXPECT_FALSE(row.button->isChecked());
        // toggled fires only on a real change. A tappable box goes on, off, on and counts 1, 2, 3;
        // a display-only box is still off here, so this call adds nothing and the next one makes
        // 1.
        EXPECT_EQ(toggled.count(), row.takesKeys ? 2 : 0);
        row.button->setChecked(true);
        EXPECT_EQ(toggled.count(), row.takesKeys ? 3 : 1);
    }
    EXPECT_EQ(checkedButton->text(), QStringLiteral("已选")); // the accessible name follows the state
}

TEST_F(ButtonsTest, CountDownRunsThirtyTicks)
{
    int requests = 0;
    auto* button = place(new RvCountDownButton(30, QStringLiteral("获取验证码"), [&](RvCountDownButton*) { ++requests; }));
    // A tap only reports the request. The countdown begins when the owner calls startTimer, for
    // instance once the request has been accepted.
    tap(button->button()->inkWell());
    EXPECT_EQ(requests, 1);
    button->startTimer();
    // Moves past the click guard, so the next tap is judged by the countdown state alone.
    now += 600;
    EXPECT_EQ(button->text(), QStringLiteral("获取验证码")); // the first second: still idle
    tap(button->button()->inkWell());
    EXPECT_EQ(requests, 2);
    // The ticks are driven by hand, so the test does not wait 30 seconds. The first one takes 30
    // to 29 and makes the button count.
    button->tick();
    EXPECT_EQ(button->text(), QStringLiteral("29"));
    EXPECT_TRUE(button->isCounting());
    // The guard is out of the way again, so only the running countdown can be the reason that this
    // tap is ignored.
    now += 600;
    tap(button->button()->inkWell());
    EXPECT_EQ(requests, 2); // counting: nothing happens
    // These are 28 ticks, for i from 2 to 29, which take 29 down to 1. The thirtieth tick below
    // ends the countdown and brings the label back without ever showing 0.
    for (int i = 2; i < 30; ++i)
        button->tick();
    EXPECT_EQ(button->text(), QStringLiteral("1"));
    button->tick();
    EXPECT_EQ(button->text(), QStringLiteral("获取验证码"));
    EXPECT_FALSE(button->isCounting());
}
