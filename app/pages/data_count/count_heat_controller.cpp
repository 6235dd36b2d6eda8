/*
 * Grades the characters written per day into heat levels against a maximum the user can choose.
 * The constructor loads that maximum into state, and both readers scale with it. An accepted
 * dialog answer replaces it in state, writes it to the preferences and calls update(), in that
 * order, so a rebuild that reads state already finds the new value.
 */
#include "app/pages/data_count/count_heat_controller.h"

#include "app/database/db_manager/write_day_record_dao.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/text_input_format_utils.h"
#include "lumenkit/utils/toast_util.h"

#include <QPointer>

using namespace Qt::StringLiterals;

CountHeatController::CountHeatController(QObject* parent) : RvPageController(parent)
{
    const qint64 stored = RvSpUtil::getInt(kMaxQtyKey, kDefaultMaxQty);
    // A maximum below 10 cannot be chosen here; one that came from elsewhere would put every day
    // on the top level.
    state.maxQty = stored >= kMinMaxQty ? stored : kDefaultMaxQty;
}

HeatOfDate CountHeatController::getHeatOfDate(QDate date) const
{
    const auto record = WriteDayRecordDao::getDay(date.toString(u"yyyy-MM-dd"_s));
    const qint64 qty = record.ok() ? record.value().writeCharCount : 0;
    return {heat_grid::heatLevel(qty, state.maxQty), qty};
}

// The list has one entry per date, both ends included, so entry i belongs to first plus i days. If
// the read fails, a toast shows the error and the list keeps its full length with a quantity of 0
// for each day.
QList<HeatOfDate> CountHeatController::heatsOfDates(QDate first, QDate last) const
{
    const auto rows = WriteDayRecordDao::dayRecordsOfDates(first.toString(u"yyyy-MM-dd"_s), last.toString(u"yyyy-MM-dd"_s));
    if (!rows.ok())
        RvToast::showNormal(rows.error());
    QList<HeatOfDate> heats;
    // daysTo leaves out the end date: 1 to 3 March gives 2, and the list needs 3 entries.
    heats.reserve(first.daysTo(last) + 1);
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        const qint64 qty = rows.ok() ? rows.value().value(day.toString(u"yyyy-MM-dd"_s)).writeCharCount : 0;
        heats.append({heat_grid::heatLevel(qty, state.maxQty), qty});
    }
    return heats;
}

void CountHeatController::setMaxQty()
{
    // The dialog's callback may run after this controller is gone; the guarded pointer then reads
    // null and the answer is dropped.
    QPointer<CountHeatController> self(this);
    RvInputDialogOptions options;
    options.defValue = QString::number(state.maxQty);
    options.inputFormatters = TextInputFormatUtils::integer();
    RvDialog::showInputDialog(u"最高级别字数"_s, [self](const QString& text) {
        if (self)
            self->confirmMaxQty(text);
    }, options);
}

bool CountHeatController::confirmMaxQty(const QString& text)
{
    // parsed stays false for empty text, for text that is not a whole number and for one beyond 64
    // bits. " 12 " is trimmed and taken, while "9" parses but falls below the minimum.
    bool parsed = false;
    const qint64 value = text.trimmed().toLongLong(&parsed);
    if (!parsed || value < kMinMaxQty) {
        RvToast::showNormal(kTooSmall);
        return false;
    }
    state.maxQty = value;
    platform::ignoreResult(RvSpUtil::setInt(kMaxQtyKey, value),
                           "the maximum holds for this tab; an unwritten preference only brings back the old one later");
    update();
    return true;
}
