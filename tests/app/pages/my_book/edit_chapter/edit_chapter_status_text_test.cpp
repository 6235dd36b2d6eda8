// The status bar's text and the status items' tooltips: which switch shows which figure, in which
// order and form, for chapters, outline items and selections.
#include "app/pages/my_book/edit_chapter/edit_chapter_state.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_status_text.h"

#include "lumenkit/config/rv_global.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The state reads a few preferences when it is made: they come from a folder of their own.
class EditChapterStatusTextTest : public ::testing::Test {
protected:
    // A failed assertion here skips the test body, but gtest still calls TearDown, so the reset
    // must also cope with an init that failed or was never reached.
    void SetUp() override
    {
        ASSERT_TRUE(prefs.isValid());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
    }
    // Runs before the fixture's members are destroyed, so the preferences are let go while their
    // temporary folder still exists.
    void TearDown() override { RvGlobal::reset(); }
    QTemporaryDir prefs;
};

// The rows fill this by position, so the field order matters. A shorter list leaves the rest at
// these defaults: `{false, false, true, false}` turns on the session count alone, because the
// fields from `stay` on default to false.
struct Switches {
    bool book = false, chapter = true, curTime = true, today = true, stay = false, active = false, idle = false,
         speed = false, fee = false;
};

// Sets all nine switches, so the expected texts don't depend on what a new state has turned on.
void apply(EditChapterState& s, const Switches& on)
{
    s.showBookQty = on.book;
    s.showChapterQty = on.chapter;
    s.showCurTimeQty = on.curTime;
    s.showTodayQty = on.today;
    s.showStopDuration = on.stay;
    s.showActiveDuration = on.active;
    s.showIdleDuration = on.idle;
    s.showSpeed = on.speed;
    s.showFee = on.fee;
}

TEST_F(EditChapterStatusTextTest, StatusBarItemsFollowTheirSwitchesInOrder)
{
    const Switches all{true, true, true, true, true, true, true, true, true};
    // Also filled by position: a new field goes at the end, or every row below must change.
    struct Row {
        const char* what;
        Switches on;
        bool outline = false;
        QString selection;
        // Picks between the two counts passed to `statusBar`: 1 shows the first (120), 0 the
        // second (80).
        int countType = 1;
        bool speedHour = false;
        QString fee = u"¥70.00"_s;
        // Each shown item ends in four spaces, the last one too, so a text that isn't empty has
        // trailing spaces.
        QString expected;
    };
    const std::vector<Row> rows = {
        {"nominal: the defaults", {}, false, {}, 1, false, u"¥70.00"_s,
         u"本文：3500字    本次：120字    今日：5000字    "_s},
        {"nominal: a selection shows its count over the chapter's", {}, false, u"12字"_s, 1, false, u"¥70.00"_s,
         u"本文：12字/3500字    本次：120字    今日：5000字    "_s},
        {"nominal: every switch, in the table's order", all, false, {}, 1, false, u"¥70.00"_s,
         u"全书：90000字    本文：3500字    本次：120字    今日：5000字    停留时长：01:02:03    "
         u"活跃时长：10:00    空闲时长：00:30    码字速度：12 字/分    预估稿费：¥70.00    "_s},
        {"nominal: speed per hour", Switches{false, false, false, false, false, false, false, true, false}, false, {},
         1, true, u"¥70.00"_s, u"码字速度：720 字/时    "_s},
        {"nominal: words since opening when counting words", Switches{false, false, true, false}, false, {}, 0,
         false, u"¥70.00"_s, u"本次：80字    "_s},
        {"edge: a fee price of 0 shows a hyphen", Switches{false, false, false, false, false, false, false, false, true},
         false, {}, 1, false, u"-"_s, u"预估稿费：-    "_s},
        {"edge: an outline item shows only its own count", all, true, {}, 1, false, u"¥70.00"_s,
         u"本文：3500字    "_s},
        {"edge: an outline item without the chapter count shows nothing", Switches{true, false, true, true, true, true,
         true, true, true}, true, {}, 1, false, u"¥70.00"_s, QString()},
        {"edge: every switch off", Switches{false, false, false, false}, false, {}, 1, false, u"¥70.00"_s, QString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new state for each row keeps one row's chapter, switches and texts out of the next.
        EditChapterState s;
        apply(s, row.on);
        WriteChapterBox chapter;
        // Overrules the switches: with all nine on, an outline item still shows just its own
        // count.
        chapter.isGang = row.outline;
        s.chapter = chapter;
        s.countType = row.countType;
        s.speedHour = row.speedHour;
        // The figures are set as finished texts, so these rows check choice, order and labels, not
        // how numbers are formatted.
        s.chapterQtyText = u"3500字"_s;
        s.bookQtyText = u"90000字"_s;
        s.todayQtyText = u"5000字"_s;
        s.selectionQtyText = row.selection;
        s.stayDurationText = u"01:02:03"_s;
        s.activeDurationText = u"10:00"_s;
        s.idleDurationText = u"00:30"_s;
        s.speedMinuteText = u"12 字/分"_s;
        s.speedHourText = u"720 字/时"_s;
        s.feeText = row.fee;
        // The two counts differ so that a mix-up between them shows in the text.
        EXPECT_EQ(EditChapterStatusText::statusBar(s, 120, 80), row.expected);
    }
}

TEST_F(EditChapterStatusTextTest, NoChapterShowsNoStatusText)
{
    // The chapter stays unset while every switch is on, so the empty result comes from the missing
    // chapter and not from the switches.
    EditChapterState s;
    apply(s, Switches{true, true, true, true, true, true, true, true, true});
    EXPECT_EQ(EditChapterStatusText::statusBar(s, 1, 1), QString());
}

TEST_F(EditChapterStatusTextTest, SaveTextAndTooltips)
{
    EXPECT_EQ(EditChapterStatusText::saveText(true), u"待保存"_s);
    EXPECT_EQ(EditChapterStatusText::saveText(false), u"已保存"_s);
    EXPECT_EQ(EditChapterStatusText::chapterProgressTooltip(100), u"本章码字进度：100%"_s);
    // Progress is not capped at 100.
    EXPECT_EQ(EditChapterStatusText::chapterProgressTooltip(114), u"本章码字进度：114%"_s) << "beyond the target";
    struct Row {
        double percent;
        // The percentage keeps at least one decimal (0 gives 0.0) and is not rounded: 100.0 / 3
        // shows the digits needed to read back the same double.
        QString text;
    };
    for (const Row& row : {Row{0, u"0.0"_s}, Row{12.5, u"12.5"_s}, Row{100.0 / 3, u"33.333333333333336"_s},
                           Row{100, u"100.0"_s}}) {
        SCOPED_TRACE(row.text.toStdString());
        EXPECT_EQ(EditChapterStatusText::blackHouseTooltip(row.percent), u"小黑屋进度："_s + row.text + u"%"_s);
    }
}

} // namespace
