// The seek bar and its slider: positions against values, arrow-key steps, the whole number shown
// and reported, the owner's pushed value, and the empty range that disables the slider.
#include "app/widgets/vn_seek_bar.h"
#include "support/overlay_fixture.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(SliderRangeTest, PositionsAndValuesMapBothWaysAndClampToTheEnds)
{
    const SliderRange range{12, 60};
    EXPECT_EQ(range.valueAt(0), 12);
    EXPECT_EQ(range.valueAt(1), 60);
    EXPECT_EQ(range.valueAt(1.7), 60) << "past the end gives exactly max";
    EXPECT_EQ(range.valueAt(-0.3), 12);
    // The mapping is linear: halfway through 12..60 is 12 + 0.5 × 48 = 36, and back again 24 / 48
    // = 0.5.
    EXPECT_DOUBLE_EQ(range.valueAt(0.5), 36);
    EXPECT_DOUBLE_EQ(range.positionOf(36), 0.5);
    // With min equal to max the span is 0, and dividing by it would give no usable number, so
    // position 0 is expected. A reversed range such as 6..5 counts as disabled as well.
    EXPECT_EQ((SliderRange{5, 5}).positionOf(5), 0) << "empty range";
    EXPECT_FALSE((SliderRange{5, 5}).enabled());
    EXPECT_FALSE((SliderRange{6, 5}).enabled());
}

TEST(SliderRangeTest, AnArrowKeyMovesFivePercentOfTheRangeWithinIt)
{
    struct Row {
        const char* name;
        double min, max, value;
        int direction;
        double expect;
    };
    const Row rows[] = {
        {"nominal: 50 up in 0..100", 0, 100, 50, 1, 55},
        {"edge: 98 up stops at 100, not 103", 0, 100, 98, 1, 100},
        {"edge: 2 down stops at 0", 0, 100, 2, -1, 0},
        {"nominal: 5% of 0..255", 0, 255, 100, 1, 112.75},
        {"nominal: offset range 12..60", 12, 60, 12, 1, 14.4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The step is 5% of max − min, not of the value or of max: 12..60 has a span of 48, so 12
        // goes up by 2.4 to 14.4, and 0..255 steps by 12.75.
        EXPECT_DOUBLE_EQ((SliderRange{row.min, row.max}).stepped(row.value, row.direction), row.expect);
    }
}

TEST(VnSeekBarTest, TheNumberIsTheValueTruncatedTowardZeroWithTheUnit)
{
    EXPECT_EQ(VnSeekBar::numberText(87.6, QStringLiteral("%")), QStringLiteral("87%"));
    EXPECT_EQ(VnSeekBar::numberText(14.9, QString()), QStringLiteral("14"));
    // A negative value tells truncation from rounding down, which would show -4.
    EXPECT_EQ(VnSeekBar::numberText(-3.7, QString()), QStringLiteral("-3"));
    EXPECT_EQ(VnSeekBar::numberText(60, QStringLiteral("px")), QStringLiteral("60px"));
}

// Shows a bar 300 pixels wide in a window of its own and keeps what its callbacks deliver: whole
// numbers from onChanged go into changes, the exact double from onChangeEnd into ends.
class VnSeekBarWidgetTest : public ::testing::Test {
protected:
    void make(double min, double max, double value, QString unit = {}, std::optional<QColor> color = std::nullopt)
    {
        VnSeekBarConfig config;
        config.min = min;
        config.max = max;
        config.value = value;
        config.unit = unit;
        config.color = color;
        config.onChanged = [this](int v) { changes.append(v); };
        config.onChangeEnd = [this](double v) { ends.append(v); };
        bar = std::make_unique<VnSeekBar>(config);
        bar->resize(300, 30);
        bar->show();
        // ASSERT_TRUE can stand only in a function returning void, so make leaves the widget in
        // bar instead of returning it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    }

    // Turns a position 0..1 into a point halfway down the slider. The track begins kTrackInset
    // from the left edge and stops as far from the right one, so 0 and 1 are the ends of the track
    // and not the edges of the widget.
    QPointF trackPoint(double position) const
    {
        Slider* s = bar->slider();
        return QPointF(Slider::kTrackInset + position * (s->width() - 2 * Slider::kTrackInset), s->height() / 2.0);
    }

    // Pointer events at exact (fractional) positions on the slider.
    void mouse(QEvent::Type type, QPointF at)
    {
        Slider* s = bar->slider();
        // Qt describes a drag this way: a move has no button that caused it but the left one is
        // still held, while a release names the left button and no longer lists it as held.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, s->mapToGlobal(at), button, held, {});
        // sendEvent delivers before it returns and does not take ownership, so the event may live
        // on the stack and the callbacks have run when the next line checks them.
        QApplication::sendEvent(s, &event);
    }
    void tap(double position)
    {
        mouse(QEvent::MouseButtonPress, trackPoint(position));
        mouse(QEvent::MouseButtonRelease, trackPoint(position));
    }

    std::unique_ptr<VnSeekBar> bar;
    QList<int> changes;
    QList<double> ends;
};

TEST_F(VnSeekBarWidgetTest, DraggingToTheRightEndReportsMaxAndEndsWithMax)
{
    make(12, 60, 20);
    Slider* s = bar->slider();
    mouse(QEvent::MouseButtonPress, trackPoint(0.5));
    mouse(QEvent::MouseMove, trackPoint(0.9));
    // 40 pixels beyond the right edge is past position 1, so the value must stop at 60 however far
    // the pointer goes.
    mouse(QEvent::MouseMove, QPointF(s->width() + 40, s->height() / 2.0));
    mouse(QEvent::MouseButtonRelease, QPointF(s->width() + 40, s->height() / 2.0));
    ASSERT_FALSE(changes.isEmpty());
    EXPECT_EQ(changes.last(), 60);
    EXPECT_EQ(bar->number()->text(), QStringLiteral("60"));
    // The press and both moves report changes; the end is reported by the release alone, once for
    // the whole drag.
    ASSERT_EQ(ends.size(), 1);
    EXPECT_EQ(ends.first(), 60.0);
}

TEST_F(VnSeekBarWidgetTest, ATapJumpsToThePointerAndEndsOnce)
{
    make(0, 100, 0);
    tap(0.25);
    // Position 0.25 of 0..100 is 25. The release happens at the same point, so it adds no second
    // change.
    EXPECT_EQ(changes, QList<int>{25});
    ASSERT_EQ(ends.size(), 1);
    EXPECT_DOUBLE_EQ(ends.first(), 25.0);
}

TEST_F(VnSeekBarWidgetTest, ArrowKeysStepFivePercentAndStopAtTheEnds)
{
    make(0, 100, 50);
    bar->slider()->setFocus();
    QTest::keyClick(bar->slider(), Qt::Key_Right);
    EXPECT_EQ(changes, QList<int>{55});
    EXPECT_EQ(bar->number()->text(), QStringLiteral("55"));

    // The fields go by position: value, currentValue, min, max, unit, colour, onChanged,
    // onChangeEnd. Here 98 is the pushed currentValue, two short of max.
    bar->reconfigure(VnSeekBarConfig{0, 98, 0, 100, {}, {}, [this](int v) { changes.append(v); }, {}});
    changes.clear();
    QTest::keyClick(bar->slider(), Qt::Key_Right);
    // Up steps the same way as Right. The first key was cut from 103 to 100, so this one has
    // nowhere to go and must stay silent; Down then takes 100 to 95.
    QTest::keyClick(bar->slider(), Qt::Key_Up);
    EXPECT_EQ(changes, QList<int>{100}) << "98 → 100, then no change to report";
    QTest::keyClick(bar->slider(), Qt::Key_Down);
    EXPECT_EQ(changes.last(), 95);
}

TEST_F(VnSeekBarWidgetTest, SmallDragStepsReportTheSameWholeNumberEachTime)
{
    make(0, 100, 0);
    Slider* s = bar->slider();
    // Press at 14.2, then move to 14.5 and 14.9.
    mouse(QEvent::MouseButtonPress, trackPoint(0.142));
    mouse(QEvent::MouseMove, trackPoint(0.145));
    mouse(QEvent::MouseMove, trackPoint(0.149));
    // 14.2, 14.5 and 14.9 all truncate to 14, yet three reports come: a change is judged by the
    // slider's exact value and not by the whole number shown.
    EXPECT_EQ(changes, (QList<int>{14, 14, 14}));
    EXPECT_NEAR(s->value(), 14.9, 1e-9);
}

TEST_F(VnSeekBarWidgetTest, OnlyANewCurrentValueMovesTheSlider)
{
    make(0, 100, 10, QStringLiteral("%"));
    VnSeekBarConfig pushed{10, 30, 0, 100, QStringLiteral("%"), {}, {}, {}};
    bar->reconfigure(pushed);
    EXPECT_EQ(bar->shownValue(), 30);
    tap(0.876);
    EXPECT_NEAR(bar->shownValue(), 87.6, 0.5);
    // The slider stands at 87.6 and the owner still says 30, as it did before the drag. An
    // unchanged currentValue is no news, so a routine reconfigure cannot pull the slider back from
    // where the user left it.
    bar->reconfigure(pushed);
    EXPECT_NEAR(bar->shownValue(), 87.6, 0.5) << "the same currentValue keeps the dragged position";
    bar->reconfigure(VnSeekBarConfig{10, std::nullopt, 0, 100, QStringLiteral("%"), {}, {}, {}});
    EXPECT_NEAR(bar->shownValue(), 87.6, 0.5) << "an absent currentValue changes nothing";
}

TEST_F(VnSeekBarWidgetTest, AGivenColourPaintsBothTrackPartsAlike)
{
    make(0, 100, 50, {}, QColor(0xFF4CAF50));
    const QImage shot = bar->slider()->grab().toImage();
    const int mid = bar->slider()->height() / 2;
    const int w = bar->slider()->width();
    // At value 50 the thumb is in the middle, so the left sample lies on the active part of the
    // track and the right sample on the rest.
    EXPECT_EQ(shot.pixelColor(15, mid), shot.pixelColor(w - 15, mid));
    saveScreenshot(bar.get(), QStringLiteral("seek_bar"));
}

TEST_F(VnSeekBarWidgetTest, WithoutAColourTheActivePartIsStrongerThanTheRest)
{
    make(0, 100, 50);
    const QImage shot = bar->slider()->grab().toImage();
    const int mid = bar->slider()->height() / 2;
    // An alpha above 0 shows that the sample hit something painted, so the inequality below does
    // not merely compare an empty spot with the track.
    EXPECT_GT(shot.pixelColor(15, mid).alpha(), 0);
    EXPECT_NE(shot.pixelColor(15, mid), shot.pixelColor(bar->slider()->width() - 15, mid));
}

TEST_F(VnSeekBarWidgetTest, AnEmptyRangeDisablesTheSlider)
{
    make(5, 5, 5);
    Slider* s = bar->slider();
    EXPECT_FALSE(s->isEnabled());
    // A disabled QWidget handles no mouse or key input, even when the events are sent to it
    // directly, so both lists stay empty while the number is still shown.
    tap(0.8);
    QTest::keyClick(s, Qt::Key_Right);
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_TRUE(ends.isEmpty());
    EXPECT_EQ(bar->number()->text(), QStringLiteral("5"));
}

} // namespace
