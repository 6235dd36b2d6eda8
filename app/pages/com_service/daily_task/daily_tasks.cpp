/*
 * Holds the rules of the daily tasks as plain functions of the task number and the day's figures,
 * without state. Both limits grow in proportion to the number, which starts at 1.
 */
#include "app/pages/com_service/daily_task/daily_tasks.h"

using namespace Qt::StringLiterals;

namespace {
constexpr const char16_t* kTitles[] = {u"任务一", u"任务二", u"任务三", u"任务四", u"任务五"};
}

DailyTasks::Task DailyTasks::task(int i)
{
    // The figures in the text repeat the limits of charsNeeded() and activeMsNeeded() and must
    // change with them: task 3 says 6000 characters and 45 minutes, which is 2700000 ms.
    Q_ASSERT(i >= 1 && i <= kCount);
    return {QString::fromUtf16(kTitles[i - 1]),
            u"码字%1字以上 且 码字活跃时长%2分钟以上"_s.arg(2000 * i).arg(15 * i),
            i == 1 ? u"可获得 1g 鱼粮"_s : u"可再获得 1g 鱼粮"_s};
}

qint64 DailyTasks::charsNeeded(int i) { return 2000LL * i; }
qint64 DailyTasks::activeMsNeeded(int i) { return 900000LL * i; }
qint64 DailyTasks::charsOf(const WriteDayRecordBox& record) { return record.writeCharCount + record.writeGangCharCount; }

bool DailyTasks::isFinishedOnPage(int i, qint64 chars, qint64 activeMs)
{
    return chars >= charsNeeded(i) && activeMs >= activeMsNeeded(i);
}

// At exactly 900000 ms task 1 is finished on the page but not here; 900001 ms is enough.
bool DailyTasks::isFinishedForClaim(int i, qint64 chars, qint64 activeMs)
{
    return chars >= charsNeeded(i) && activeMs > activeMsNeeded(i);
}

// Gives a pointer to member, so a caller can read or set the flag of a task by number:
// record.*claimFlag(3) is the record's hasGetTask3.
qint64 WriteDayRecordBox::*DailyTasks::claimFlag(int i)
{
    static constexpr qint64 WriteDayRecordBox::*kFlags[] = {&WriteDayRecordBox::hasGetTask1, &WriteDayRecordBox::hasGetTask2,
                                                            &WriteDayRecordBox::hasGetTask3, &WriteDayRecordBox::hasGetTask4,
                                                            &WriteDayRecordBox::hasGetTask5};
    Q_ASSERT(i >= 1 && i <= kCount);
    return kFlags[i - 1];
}
