/*
 * Checks the statistics line charts at three depths: the pure functions for axis step, minutes and
 * speed, then chart delegates built from a started controller's records, then the whole page
 * driven through its buttons. In the controller tests, data runs from stored day rows through the
 * controller's state to a delegate, whose entities and axes are compared with worked figures. Rows
 * have to be stored before the controller starts or the page is built, and the show type before a
 * chart is made. The expected dates hang on a fixture clock that stands at 7 March 2025.
 */
#include "app/database/db_manager/write_day_record_dao.h"
#include "app/pages/data_count/count_chart_controller.h"
#include "app/pages/data_count/count_chart_lines.h"
#include "app/pages/data_count/count_chart_page.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/vn_single_toggle_buttons.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/widgets/chart/rv_chart.h"
#include "support/wait_until.h"
#include "tests/app/database/db_manager/dao_test_fixture.h"

#include <QLabel>
#include <numbers>

namespace {

using namespace CountChartLines;

// The axis has five steps. The step starts as a fifth of the maximum, rounded, then enlarged by
// 6/5 and rounded again. For 1234 that is 247, then 296, and a top of 1480. A maximum whose fifth
// rounds to 0 gets step 20, which also keeps the step from being zero.
TEST(CountChartLinesTest, YStepPutsTheAxisTopAboutAFifthAboveTheMaximum)
{
    struct Row {
        const char* name;
        double max;
        double step;
    };
    const Row rows[] = {
        {"all values 0", 0, 20},
        {"1234: round(246.8) = 247, 296.4 → 296", 1234, 296},
        {"2: round(0.4) = 0 gives 0, which becomes 20", 2, 20},
        {"12.5: round(2.5) = 3 (half away from zero), 3.6 → 4", 12.5, 4},
        {"5: 1 × 6 / 5 = 1.2 → 1", 5, 1},
        {"a synced counter far beyond 32 bits", 5e12, 1.2e12},
        // The rounded step left the axis top below the largest value, and the curve was clipped.
        {"6: the rounded step 1 tops out at 5, so 7.2 → 2", 6, 2},
        {"7: 8.4 → 2, top 10", 7, 2},
        {"12: the rounded step 2 tops out at 10, so 14.4 → 3", 12, 3},
        {"2.6: round(0.52) = 1 → 1 tops out at 5 and covers it", 2.6, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_DOUBLE_EQ(yStepFor(row.max), row.step);
        // Holds for every row whichever rule chose the step, so a changed formula that clips the
        // curve fails here even if its expected step was changed too.
        EXPECT_GE(5 * yStepFor(row.max), row.max) << "the axis covers the largest value";
    }
}

// Speed divides by the whole minutes and not by the exact time, so the two are checked together.
// The minutes are rounded but the quotient drops its fraction: 90 s become 2 minutes, and 101 / 2
// = 50.5 is expected as 50. Zero minutes must give speed 0 instead of a division by zero.
TEST(CountChartLinesTest, MinutesAndSpeedRoundHalfAwayFromZero)
{
    struct Row {
        const char* name;
        qint64 activeMs;
        qint64 chars, words, showType;
        qint64 minutes, speed;
    };
    const Row rows[] = {
        {"29 s are 0 minutes: speed 0", 29'000, 500, 400, 1, 0, 0},
        {"30 s round up to 1 minute", 30'000, 500, 400, 1, 1, 500},
        {"90 s are 2 minutes (1.5 rounds up)", 90'000, 101, 80, 1, 2, 50},
        {"a show type other than 1 counts text characters", 90'000, 101, 81, 2, 2, 40},
        {"show type 0 too", 120'000, 101, 81, 0, 2, 40},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Show type 1 takes writeCharCount and the other types take writeTextCount; the two
        // counters differ in each row, so reading the wrong one changes the speed.
        WriteDayRecordBox record;
        record.realWriteDuration = row.activeMs;
        record.writeCharCount = row.chars;
        record.writeTextCount = row.words;
        EXPECT_EQ(wholeMinutes(row.activeMs), row.minutes);
        EXPECT_EQ(speedOf(record, row.showType), row.speed);
    }
}

TEST(CountChartLinesTest, TitlesNameTheUnitOfTheMode)
{
    QStringList titles;
    for (const ChartKind& kind : chartKinds(byMonth, 1))
        titles << kind.title;
    // The order matters beyond the titles: other tests take first() as the character count and
    // last() as the speed.
    EXPECT_EQ(titles, QStringList({u"写作字数月统计（字）"_s, u"写作停留时长月统计（分钟）"_s, u"写作活跃时长月统计（分钟）"_s,
                                   u"写作空闲时长月统计（分钟）"_s, u"写作活跃速度月统计（字/分钟）"_s}));
    EXPECT_EQ(chartKinds(byDay, 1).first().title, u"写作字数日统计（字）"_s);
    EXPECT_EQ(chartKinds(byYear, 1).last().title, u"写作活跃速度年统计（字/分钟）"_s);
}

TEST(CountChartLinesTest, NoRecordsGiveOneEmptyXLabelAndTheEmptyChart)
{
    // With no records there is no maximum to scale by, so the axis falls back to step 20, and one
    // label remains instead of none.
    const auto delegate = buildLineChartCharCommon({}, chartKinds(byDay, 1).first().value, {});
    EXPECT_TRUE(delegate->isEmptyData());
    EXPECT_EQ(delegate->xAxis().labelCount, 1);
    EXPECT_DOUBLE_EQ(delegate->yAxis().step, 20);
}

class CountChartTest : public DaoTest {
protected:
    // The preferences folder is a member, so it exists before init() is given its path and is
    // removed after TearDown() has reset the global state.
    void SetUp() override
    {
        DaoTest::SetUp();
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
    }
    void TearDown() override
    {
        RvGlobal::reset();
        DaoTest::TearDown();
    }
    qint64 at(int y, int m, int d, QTime time = QTime(12, 0)) const
    {
        return FakeDataAccessContext::localMillis(QDate(y, m, d), time);
    }
    // Stores one day's row. The date key is derived from createTime, so the key and the timestamp
    // can't disagree. The function has to return void because ASSERT_TRUE leaves it with a plain
    // return.
    void putDay(qint64 createTime, qint64 chars, qint64 words = 0, qint64 activeMs = 0)
    {
        WriteDayRecordBox row;
        row.id = ctx.nanoTime();
        row.date = WriteDayRecordDao::dateKey(createTime);
        row.createTime = createTime;
        row.updateTime = createTime;
        row.writeCharCount = chars;
        row.writeTextCount = words;
        row.realWriteDuration = activeMs;
        ASSERT_TRUE(box<WriteDayRecordBox>().put(row).ok());
    }
    // The started controller, as the tab starts it.
    std::unique_ptr<CountChartController> started()
    {
        auto controller = std::make_unique<CountChartController>();
        controller->start();
        return controller;
    }
    // Builds the character chart from the controller's present mode and records. The show type is
    // read from the preferences on each call, so a test that wants another type must store it
    // first.
    std::unique_ptr<RvLineChartDelegate> charChart(const CountChartController& c)
    {
        return buildLineChartCharCommon(c.state.records, chartKinds(c.state.mode, WriteSpUtil::getTextCountShowType()).first().value,
                                        {c.state.mode, Qt::blue, false});
    }
    QTemporaryDir prefs;
    static QStringList xLabels(RvLineChartDelegate& delegate)
    {
        // The labels are filled on a local copy, so the axis of the delegate is left alone and a
        // test can ask for them repeatedly.
        XAxis axis = delegate.xAxis();
        axis.initLabels();
        QStringList texts;
        for (const Label& label : axis.labels)
            texts << label.text;
        return texts;
    }
};

// Rows are stored for the 7th and the 5th, newest first and with a gap. The chart must still run
// from the oldest day to today and fill the 6th with 0. The maximum 1234 gives step 296, so the
// top label is 5 × 296 = 1480.
TEST_F(CountChartTest, ThreeDaysEndToday)
{
    putDay(at(2025, 3, 7), 1234, 1000);
    putDay(at(2025, 3, 5), 200, 150);
    auto controller = started();
    ASSERT_EQ(controller->state.records.size(), 3);
    auto chart = charChart(*controller);
    EXPECT_EQ(xLabels(*chart), QStringList({u"03/05"_s, u"03/06"_s, u"03/07"_s}));
    EXPECT_EQ(chart->xAxis().labelAngle, 0);
    QStringList texts;
    for (const LineEntity& e : chart->data().first().entities)
        texts << e.valueText;
    EXPECT_EQ(texts, QStringList({u"200"_s, u"0"_s, u"1234"_s}));
    EXPECT_DOUBLE_EQ(chart->yAxis().step, 296);
    YAxis y = chart->yAxis();
    y.initLabels();
    EXPECT_EQ(y.labels.last().text, u"1480"_s);
    EXPECT_EQ(xLabels(*chart).size(), 3);
}

// The button index picks a length within the mode: 3, 7 or 15 days, 3, 6 or 12 months, 2, 4 or 8
// years. Windows end in the current period and include it, so 15 days back from 7 March start on
// 21 February: eight days of February and seven of March. Seven labels stay level, while eight or
// more are turned by 45 degrees.
TEST_F(CountChartTest, RangesAndModesGiveTheirPointsAndTurnedLabels)
{
    struct Row {
        const char* name;
        int mode, rangeIndex;
        int points;
        bool turned;
        QString firstLabel;
    };
    const Row rows[] = {
        {"day, first range", 0, 0, 3, false, u"03/05"_s},
        {"day, second range", 0, 1, 7, false, u"03/01"_s},
        {"day, third range", 0, 2, 15, true, u"02/21"_s},
        {"month, second range", 1, 1, 6, false, u"24/10"_s},
        {"month, third range", 1, 2, 12, true, u"24/04"_s},
        {"year, second range", 2, 1, 4, false, u"2022"_s},
        {"year, third range", 2, 2, 8, true, u"2018"_s},
        {"an index outside the buttons keeps the ranges", 0, 7, 15, true, u"02/21"_s},
    };
    // One controller serves all rows, so their order counts: the last row, with index 7, expects
    // 15 days because the third range was chosen before it.
    auto controller = started();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        controller->changeType(row.rangeIndex);
        controller->updateDateMode(row.mode);
        auto chart = charChart(*controller);
        EXPECT_EQ(controller->state.rangeIndex, row.rangeIndex);
        EXPECT_EQ(chart->data().first().entities.size(), row.points);
        EXPECT_EQ(chart->xAxis().labelCount, row.points);
        EXPECT_DOUBLE_EQ(chart->xAxis().labelAngle, row.turned ? std::numbers::pi / 4 : 0);
        EXPECT_EQ(xLabels(*chart).first(), row.firstLabel);
    }
    // Switching the mode keeps the chosen button: month mode then covers that button's months.
    controller->changeType(1);
    controller->updateDateMode(0);
    controller->updateDateMode(1);
    EXPECT_EQ(controller->state.rangeIndex, 1);
    EXPECT_EQ(controller->state.records.size(), 6);
    EXPECT_EQ(CountChartController::rangeTexts(1), QStringList({u"近3月"_s, u"近6月"_s, u"近12月"_s}));
    EXPECT_EQ(CountChartController::rangeTexts(0), QStringList({u"近3天"_s, u"近7天"_s, u"近15天"_s}));
    EXPECT_EQ(CountChartController::rangeTexts(2), QStringList({u"近2年"_s, u"近4年"_s, u"近8年"_s}));
}

// Nothing is stored, so each of the five kinds has a maximum of 0. Step 20 then gives six labels
// from 0 to 100, and the points have to sit on the lower edge of the data area.
TEST_F(CountChartTest, AllZeroValuesLieOnTheBottomWithStep20)
{
    auto controller = started();
    for (const ChartKind& kind : chartKinds(0, 1)) {
        SCOPED_TRACE(kind.title.toStdString());
        RvChart chart(buildLineChartCharCommon(controller->state.records, kind.value, {}));
        chart.resize(380, 220);
        // Rendering the widget makes it lay out its chart; the layout and the entity positions
        // read below come from that pass, which needs the size set before it.
        chart.grab();
        YAxis y = chart.delegate()->yAxis();
        y.initLabels();
        QStringList texts;
        for (const Label& label : y.labels)
            texts << label.text;
        EXPECT_EQ(texts, QStringList({u"0"_s, u"20"_s, u"40"_s, u"60"_s, u"80"_s, u"100"_s}));
        const qreal bottom = chart.delegate()->lastLayout().dataRect.bottom();
        for (const LineEntity& e : chart.delegate()->data().first().entities) {
            EXPECT_EQ(e.valueText, u"0"_s);
            EXPECT_DOUBLE_EQ(e.position.top(), bottom);
        }
    }
}

// Both days fall in March, so month mode adds them up: 2 × 3e12 = 6e12 characters, whose step is
// 6e12 / 5 × 6 / 5 = 1.44e12.
TEST_F(CountChartTest, HugeSyncedCountersScaleTheChartAndSumIn64Bits)
{
    const qint64 huge = 3'000'000'000'000LL; // far beyond 32 bits
    putDay(at(2025, 3, 2), huge, huge / 2, 10 * 60'000);
    putDay(at(2025, 3, 6), huge, huge / 2, 20 * 60'000);
    auto controller = started();
    controller->updateDateMode(1);
    auto chart = charChart(*controller);
    const LineEntity& march = chart->data().first().entities.last();
    EXPECT_DOUBLE_EQ(march.value, 6e12);
    EXPECT_EQ(march.valueText, u"6000000000000"_s);
    EXPECT_DOUBLE_EQ(chart->yAxis().step, 1.44e12);
    const auto speed = buildLineChartCharCommon(controller->state.records, chartKinds(1, 1).last().value, {});
    // A month's speed is its total characters over its total minutes, 6e12 / 30 = 2e11. Adding up
    // the speeds of the two days would give 4.5e11.
    EXPECT_DOUBLE_EQ(speed->data().first().entities.last().value, double(2 * huge / 30));
}

// The day has 900 characters, of which 700 are text characters, over 10 minutes. With show type 2
// the chart must show 700 and the speed 700 / 10 = 70.
TEST_F(CountChartTest, AShowTypeOtherThan1CountsTextCharacters)
{
    putDay(at(2025, 3, 7), 900, 700, 10 * 60'000);
    ASSERT_TRUE(WriteSpUtil::setTextCountShowType(2).ok());
    auto controller = started();
    auto chart = charChart(*controller);
    EXPECT_DOUBLE_EQ(chart->data().first().entities.last().value, 700);
    const auto speed = buildLineChartCharCommon(controller->state.records, chartKinds(0, 2).last().value, {});
    EXPECT_DOUBLE_EQ(speed->data().first().entities.last().value, 70);
}

TEST_F(CountChartTest, PageShowsFiveChartsAndItsButtonsRebuildThem)
{
    putDay(at(2025, 3, 7), 4321, 4000, 75 * 60'000);
    putDay(at(2025, 3, 6), 2100, 2000, 40 * 60'000);
    putDay(at(2025, 3, 3), 3000, 2900, 50 * 60'000);
    CountChartPage page;
    page.resize(900, 760);
    page.show();
    ASSERT_EQ(page.charts().size(), 5);
    EXPECT_EQ(page.charts().first()->delegate()->data().first().entities.size(), 3);

    page.rangeButtons()->segments().at(1)->click();
    // The size is tested first, so first() isn't called on an empty list while the charts are
    // being replaced.
    ASSERT_TRUE(waitUntil([&] { return page.charts().size() == 5
                                       && page.charts().first()->delegate()->data().first().entities.size() == 7; }));
    EXPECT_EQ(page.rangeButtons()->selectedIndex(), 1);
    page.modeButtons()->segments().at(1)->click();
    ASSERT_TRUE(waitUntil([&] { return page.modeButtons()->selectedIndex() == 1; }));
    // The second range button stays chosen across the switch to months, so the chart goes from 7
    // days to 6 months.
    EXPECT_EQ(page.charts().first()->delegate()->data().first().entities.size(), 6);
    QStringList rangeTexts;
    for (auto* segment : page.rangeButtons()->segments())
        rangeTexts << static_cast<QLabel*>(segment->child())->text();
    EXPECT_EQ(rangeTexts, QStringList({u"近3月"_s, u"近6月"_s, u"近12月"_s}));

    // Back in day mode the second button covers 1 to 7 March, so all three stored days are in the
    // saved picture.
    page.modeButtons()->segments().at(0)->click();
    ASSERT_TRUE(waitUntil([&] { return page.modeButtons()->selectedIndex() == 0; }));
    for (RvChart* chart : page.charts())
        chart->redrawAtOnce();
    EXPECT_TRUE(page.grab().save(u"/tmp/count_chart_page.png"_s));
}

} // namespace
