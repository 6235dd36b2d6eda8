#pragma once
// The five daily writing tasks: task i asks for 2000 × i characters (chapters and outline, with
// punctuation) and 15 × i minutes of active writing, and pays food for the pet. The page counts a
// task finished at "at least" the time; the automatic claim only at strictly more.
#include "app/database/tables/write_day_record_box.h"

#include <QString>
#include <array>

namespace DailyTasks {

constexpr int kCount = 5;

struct Task {
    QString title;     // "任务一"
    QString condition; // "码字2000字以上 且 码字活跃时长15分钟以上"
    QString reward;    // "可获得 1g 鱼粮"
};
// Task i (1 … 5).
Task task(int i);

qint64 charsNeeded(int i);
qint64 activeMsNeeded(int i);
// Characters of the day: chapters plus outline.
qint64 charsOf(const WriteDayRecordBox& record);

// As the page shows it: at least the characters and at least the time.
bool isFinishedOnPage(int i, qint64 chars, qint64 activeMs);
// As the automatic claim counts it: at least the characters and more than the time.
bool isFinishedForClaim(int i, qint64 chars, qint64 activeMs);

// The record's hasGetTask1 … hasGetTask5.
qint64 WriteDayRecordBox::*claimFlag(int i);

} // namespace DailyTasks
