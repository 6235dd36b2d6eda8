#pragma once
// What the statistics calendar shows: the selected day with its title and record, whether it is
// another day than today, the count rule of the shown numbers and the month's summary line.
#include "app/database/tables/write_day_record_box.h"

#include <QDateTime>
#include <QString>
#include <optional>

struct CountCalendarState {
    // The selected moment (local); none until the first selection.
    std::optional<QDateTime> selectedDate;
    // The selected day is not today (the button that goes back to today shows).
    bool isNotToday = false;
    // "2024年3月5日".
    QString dayTitle;
    // The selected day's record; a zero record for a day without one.
    WriteDayRecordBox record;
    // 1: characters with punctuation, else text characters only.
    qint64 countType = 1;
    // "3月码字 …" after a month change, "本月码字 …" after a day's selection.
    QString monthSummary;
};
