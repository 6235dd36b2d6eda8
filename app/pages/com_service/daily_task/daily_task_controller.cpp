/*
 * Joins two sources for the daily tasks: the local day record says what is finished, the server's
 * pet state says what was claimed today. Opening the page reads the record and asks the server; a
 * claim that succeeds runs the same load again, so a task turns claimed through the server's new
 * finish time and not through a mark set here. Each load calls update() to show the new state.
 */
#include "app/pages/com_service/daily_task/daily_task_controller.h"

#include "app/database/db_manager/write_day_record_dao.h"
#include "app/network/api/user_api.h"
#include "app/pages/com_service/daily_task/daily_tasks.h"
#include "app/utils/account_util.h"
#include "app/utils/tools_util.h"
#include "lumenkit/utils/toast_util.h"

#include <QDebug>

using namespace Qt::StringLiterals;

DailyTaskController::DailyTaskController(QObject* parent) : RvPageController(parent) { readToday(); }

void DailyTaskController::onInit()
{
    RvPageController::onInit();
    getTarroLevel();
}

void DailyTaskController::readToday()
{
    auto today = WriteDayRecordDao::getTodayBox();
    // A failed read leaves the earlier record in the state, so the page goes on with the last
    // known counts.
    if (today.ok())
        state.today = std::move(today).value();
    else
        qWarning() << "daily tasks: today's record not read:" << today.error();
}

void DailyTaskController::getTarroLevel()
{
    readToday();
    UserApi::getTarroLevel(
        AccountUtils::getUserId(), AccountUtils::getDeviceId(), this,
        [this](const ApiResponse<TarroLevelResult>& answer) {
            // The server's requests are not cancelled when the page closes: an answer may still
            // come before the controller is deleted, and a closed page takes none.
            if (isClosed() || !answer.isSuccess())
                return;
            // A success without data still sets the state, to an empty result: the page leaves its
            // empty view and shows food as 0.
            state.tarro = answer.data.value_or(TarroLevelResult{});
            update();
        },
        createCancelToken(), true);
    // Shows the counts just read without waiting for the server; the pet state follows with the
    // second update() in the answer.
    update();
}

void DailyTaskController::finishTask(int i)
{
    UserApi::finishTask(
        i, this,
        [this](const ApiResponse<QJsonValue>& answer) {
            // A claim answered after the page closed neither toasts nor reloads (which would put
            // the loading overlay over whatever is shown now).
            if (isClosed() || !answer.isSuccess())
                return;
            RvToast::showSuccess(answer.msg.value_or(QString()));
            getTarroLevel();
        },
        createCancelToken());
}

void DailyTaskController::onTaskButton(int i)
{
    // Finished is checked before claimed, so a task that is not finished by the local record gets
    // this toast even when the server has it as claimed.
    if (!isFinished(i)) {
        RvToast::showNormal(u"还没完成任务哦～"_s);
        return;
    }
    if (isClaimed(i)) {
        RvToast::showNormal(DailyTasks::task(i).title + u"今日已领取过了哦～"_s);
        return;
    }
    finishTask(i);
}

bool DailyTaskController::isFinished(int i) const
{
    return DailyTasks::isFinishedOnPage(i, DailyTasks::charsOf(state.today), state.today.realWriteDuration);
}

bool DailyTaskController::isClaimed(int i) const
{
    if (!state.tarro)
        return false;
    // Ordered by task number, so task i is at i - 1 and i must be 1 … 5. A missing finish time is
    // passed on as 0.
    const std::optional<qint64> times[] = {state.tarro->task1FinishTime, state.tarro->task2FinishTime,
                                           state.tarro->task3FinishTime, state.tarro->task4FinishTime,
                                           state.tarro->task5FinishTime};
    return Tools::isToday(times[i - 1].value_or(0));
}

QString DailyTaskController::summaryText() const
{
    const qint64 food = state.tarro ? state.tarro->tarroFood.value_or(0) : 0;
    // Whole minutes, cut and not rounded: 1799999 ms shows as 29. The tasks compare milliseconds,
    // so task 2 with its 30 minutes is still unfinished then.
    return u"今日章节码字："_s + QString::number(state.today.writeCharCount) + u"   今日大纲码字："_s
           + QString::number(state.today.writeGangCharCount) + u"   码字活跃时长："_s
           + QString::number(state.today.realWriteDuration / 60000) + u"分钟  当前鱼粮："_s + QString::number(food)
           + u"g"_s;
}
