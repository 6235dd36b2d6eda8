/*
 * Turns the choice of mode and range into a database read and hands the records to the page. Both
 * setters change the state first and then go through onRefresh, which reads for the current mode
 * and asks for a rebuild.
 */
#include "app/pages/data_count/count_chart_controller.h"

#include "app/database/db_manager/write_day_record_dao.h"
#include "lumenkit/utils/toast_util.h"

using namespace Qt::StringLiterals;

namespace {

struct Ranges {
    int days, months, years;
};
// One row per range button, one column per mode: button 1 means 7 days, 6 months or 4 years.
// rangeTexts walks the same rows, so texts and ranges can't drift apart.
constexpr Ranges kRanges[] = {{3, 3, 2}, {7, 6, 4}, {15, 12, 8}};

} // namespace

void CountChartController::onInit()
{
    RvPageController::onInit();
    onRefresh();
}

void CountChartController::updateDateMode(int mode)
{
    state.mode = mode;
    onRefresh();
}

void CountChartController::changeType(int index)
{
    state.rangeIndex = index;
    // All three ranges move together, so a later change of mode keeps the button's meaning.
    if (index >= 0 && index < int(std::size(kRanges))) {
        state.dayRange = kRanges[index].days;
        state.monthRange = kRanges[index].months;
        state.yearRange = kRanges[index].years;
    }
    onRefresh();
}

void CountChartController::onRefresh()
{
    platform::Result<QList<WriteDayRecordBox>> records = QList<WriteDayRecordBox>{};
    switch (state.mode) {
    case 0:
        records = WriteDayRecordDao::getCountBeforeDays(state.dayRange);
        break;
    case 1:
        records = WriteDayRecordDao::getCountBeforeMonths(state.monthRange);
        break;
    case 2:
        records = WriteDayRecordDao::getCountBeforeYears(state.yearRange);
        break;
    default:
        // An unknown mode keeps the present records.
        records = state.records;
        break;
    }
    if (records.ok())
        state.records = std::move(records).value();
    else
        RvToast::showError(u"读取写作记录失败："_s + records.error());
    // Runs after a failure too, so that the newly chosen buttons still show.
    update();
}

QStringList CountChartController::rangeTexts(int mode)
{
    QStringList texts;
    for (const Ranges& r : kRanges) {
        switch (mode) {
        case 1:
            texts << u"近%1月"_s.arg(r.months);
            break;
        case 2:
            texts << u"近%1年"_s.arg(r.years);
            break;
        default:
            texts << u"近%1天"_s.arg(r.days);
            break;
        }
    }
    return texts;
}
