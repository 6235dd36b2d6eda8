// The heat-map tab: the levels of the shown window read at once agree with a day's own reading,
// and the maximum changes only to a whole number of at least 10.
#include "app/pages/data_count/count_heat_controller.h"
#include "app/pages/data_count/count_heat_page.h"
#include "app/widgets/heat_map.h"
#include "data_count_fixture.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/widgets/dialog/rv_input_dialog.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"

namespace {

using CountHeatTest = DataCountTest;

// Reads the window once in bulk and once day by day and compares the two. The listed dates each
// begin a week, hence the 6 days added to reach the last day. Rows are put on every third day and
// up to two days beyond both ends, so gaps and neighbours of the window are covered as well.
TEST_F(CountHeatTest, TheWindowReadAtOnceAnswersAsEachDayDoes)
{
    const QList<QDate> weeks = heat_grid::heatWeeks(QDate(2025, 4, 10));
    const QDate first = weeks.first(), last = weeks.last().addDays(6);
    for (QDate day = first.addDays(-2); day <= last.addDays(2); day = day.addDays(3))
        putDay(day, (day.dayOfYear() * 131) % 9000, 1);
    putDay(QDate(2025, 1, 2), 2);          // two rows of one date: the larger counts
    putDay(QDate(2025, 1, 2), 8500);
    putDay(QDate(2025, 1, 3), 5'000'000'000'000LL);  // a synced record with a huge counter
    // Has to be stored before the controller is made, since its state already holds the maximum
    // after construction. With 6000 as the maximum, 8500 lands in the top level, 4.
    ASSERT_TRUE(RvSpUtil::setInt(CountHeatController::kMaxQtyKey, 6000).ok());

    CountHeatController controller;
    EXPECT_EQ(controller.state.maxQty, 6000);
    const QList<HeatOfDate> heats = controller.heatsOfDates(first, last);
    // Both ends belong to the window, hence the added 1; the index in the list is the number of
    // days after the first.
    ASSERT_EQ(heats.size(), first.daysTo(last) + 1);
    for (int i = 0; i < heats.size(); ++i) {
        const QDate day = first.addDays(i);
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(heats[i], controller.getHeatOfDate(day));
    }
    EXPECT_EQ(controller.getHeatOfDate(QDate(2025, 1, 2)), (HeatOfDate{4, 8500}));
    EXPECT_EQ(controller.getHeatOfDate(QDate(2025, 1, 3)), (HeatOfDate{4, 5'000'000'000'000LL}));
    EXPECT_EQ(controller.getHeatOfDate(QDate(2025, 1, 4)), (HeatOfDate{0, 0}));
}

// Refused input must leave both the state and the stored value alone and tell the user. The
// twenty-digit text is past the 64-bit range, whose largest value has nineteen digits, so it must
// be refused and not wrapped into some accepted number.
TEST_F(CountHeatTest, TheMaximumTakesOnlyAWholeNumberOfAtLeastTen)
{
    struct Row {
        const char* what;
        QString text;
        bool taken;
        qint64 maxQty;
    };
    const Row rows[] = {
        {"empty", QString(), false, 8000},
        {"not a number", u"abc"_s, false, 8000},
        {"below 10", u"9"_s, false, 8000},
        {"zero", u"0"_s, false, 8000},
        {"too large for a number", u"99999999999999999999"_s, false, 8000},
        {"10", u"10"_s, true, 10},
        {"a large one", u"120000"_s, true, 120000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // An accepted row stores its number, so the key is removed to let the next row start from
        // the default of 8000.
        ASSERT_TRUE(RvSpUtil::remove(CountHeatController::kMaxQtyKey).ok());
        CountHeatController controller;
        EXPECT_EQ(controller.state.maxQty, 8000) << "the default";
        EXPECT_EQ(controller.confirmMaxQty(row.text), row.taken);
        EXPECT_EQ(controller.state.maxQty, row.maxQty);
        // The fallback equals the default, so a refused row passes when the key is still absent
        // and fails if the refused number was stored.
        EXPECT_EQ(RvSpUtil::getInt(CountHeatController::kMaxQtyKey, 8000), row.maxQty);
        if (!row.taken)
            EXPECT_EQ(lastToastText(), u"最高级别字数需要大于或等于10"_s);
    }
    ASSERT_TRUE(RvSpUtil::setInt(CountHeatController::kMaxQtyKey, 3).ok());
    EXPECT_EQ(CountHeatController().state.maxQty, 8000) << "a stored maximum below 10 reads as the default";
}

// Goes through the dialog twice, first with a refused value and then with an accepted one, and
// reads the result from the tooltips of the map.
TEST_F(CountHeatTest, TheDialogChangesTheMaximumAndTheGridFollows)
{
    putDay(QDate(2025, 4, 10), 12);
    CountHeatPage page;
    page.resize(1000, 500);
    HeatMap* map = page.heatMap();
    ASSERT_NE(map, nullptr);
    // The cell and swatch rectangles used below depend on the map's size, so it gets its height
    // for the chosen width first.
    map->resize(900, map->heightForWidth(900));
    EXPECT_EQ(map->toolTipAt(map->swatchRect(4).center()), u"大于 8000 字"_s);
    EXPECT_EQ(map->toolTipAt(map->cellRect(QDate(2025, 4, 10)).center()), u"今天(字数：12)"_s);

    page.controller()->setMaxQty();
    auto* dialog = top<RvInputDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->field()->controller()->text(), u"8000"_s);
    dialog->field()->controller()->setText(u"5"_s);
    tap(dialog->confirmWell());
    EXPECT_EQ(lastToastText(), u"最高级别字数需要大于或等于10"_s);
    EXPECT_EQ(page.controller()->state.maxQty, 8000);

    page.controller()->setMaxQty();
    // The second request opens another dialog, so the pointer is fetched again; the earlier one
    // must not be used for it.
    dialog = top<RvInputDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->field()->controller()->setText(u"12"_s);
    tap(dialog->confirmWell());
    ASSERT_TRUE(waitUntil([&] { return map->toolTipAt(map->swatchRect(4).center()) == u"大于 12 字"_s; }));
    // The lowest swatch ends at a quarter of the maximum: 12 / 4 = 3.
    EXPECT_EQ(map->toolTipAt(map->swatchRect(0).center()), u"小于 3 字"_s);
}

} // namespace
