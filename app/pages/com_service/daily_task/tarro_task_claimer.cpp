#include "app/pages/com_service/daily_task/tarro_task_claimer.h"

#include "app/database/db_manager/write_day_record_dao.h"
#include "app/network/api/user_api.h"
#include "app/pages/com_service/daily_task/daily_tasks.h"
#include "app/pages/function_setting/function_setting_controller.h"
#include "app/utils/tools_clock.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/toast_util.h"

#include <QDebug>

TarroTaskClaimer::TarroTaskClaimer(QObject* parent) : QObject(parent) {}

int TarroTaskClaimer::taskToClaim(const WriteDayRecordBox& today, qint64 unsavedActiveMs) const
{
    const qint64 chars = DailyTasks::charsOf(today);
    const qint64 active = today.realWriteDuration + unsavedActiveMs;
    for (int i = 1; i <= DailyTasks::kCount; ++i) {
        if (!DailyTasks::isFinishedForClaim(i, chars, active) || today.*DailyTasks::claimFlag(i) != 0)
            continue;
        if (_failedDate == today.date && _failedTasks.contains(i))
            continue;
        return i;
    }
    return 0;
}

void TarroTaskClaimer::autoTarroTask(const WriteDayRecordBox& today, platform::http::CancelTokenPtr cancelToken,
                                     qint64 unsavedActiveMs)
{
    if (_busy)
        return;
    const int task = taskToClaim(today, unsavedActiveMs);
    if (task == 0 || !RvSpUtil::getBool(FunctionSettingController::kAutoGetTask, true))
        return;
    // A token already cancelled (the editor closing) would end the request before it starts,
    // and no cancelled signal would come to free the mark.
    if (cancelToken && cancelToken->isCancelled())
        return;
    _busy = true;
    // The request facade calls nothing back for a cancelled request: the token's own signal
    // frees the mark.
    if (cancelToken)
        _cancelWatch = connect(cancelToken.get(), &platform::http::CancelToken::cancelled, this,
                               [this, task] { finish(task, false); });
    const QString date = today.date;
    UserApi::finishTask(
        task, this,
        [this, task, date](const ApiResponse<QJsonValue>& answer) {
            if (!_busy)
                return;
            if (!answer.isSuccess()) {
                rememberFailure(date, task);
                finish(task, false);
                return;
            }
            // The day record as stored now: characters and times the editor added while the
            // request ran stay in it; only the flag and the update time change.
            auto stored = WriteDayRecordDao::getDay(date);
            platform::Status saved = platform::Status::success();
            if (stored.ok()) {
                WriteDayRecordBox record = stored.value();
                record.*DailyTasks::claimFlag(task) = 1;
                record.updateTime = ToolsClock::currentTimeMillis();
                saved = WriteDayRecordDao::update(record);
            } else {
                saved = platform::Status::failure(stored.error());
            }
            if (!saved.ok()) {
                qWarning() << "daily task" << task << "claimed but not stored:" << saved.error();
                rememberFailure(date, task);
            }
            RvToast::showSuccess(answer.msg.value_or(QString()));
            finish(task, saved.ok());
        },
        std::move(cancelToken), false, false);
}

void TarroTaskClaimer::rememberFailure(const QString& date, int task)
{
    if (_failedDate != date) {
        _failedDate = date;
        _failedTasks.clear();
    }
    _failedTasks.insert(task);
}

void TarroTaskClaimer::finish(int task, bool claimed)
{
    disconnect(_cancelWatch);
    _busy = false;
    Q_EMIT claimEnded(task, claimed);
}
