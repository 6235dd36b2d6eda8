#pragma once
// One calendar year of writing as the year report shows it: totals of characters, writing days and
// created records, the three durations as hours and minutes, the best two days and months, and the
// days since the account was registered (none when no registration time is stored).
#include "app/utils/writing_speed.h"

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

// A best day or month: its title, date text, characters, active time and colour.
struct HighlightBase {
    QString title;
    QString date;
    qint64 qty = 0;
    QString duration;
    QColor color;
    bool operator==(const HighlightBase&) const = default;
};
struct DayHighlight : HighlightBase {};
struct MonthHighlight : HighlightBase {};

struct TarroYearReport {
    qint64 writeCharCount = 0;
    qint64 writeDays = 0;
    qint64 createBookCount = 0;
    qint64 createChapterCount = 0;
    qint64 createGangCount = 0;
    qint64 createCardCount = 0;
    qint64 createTimelineCount = 0;
    qint64 createMindMapCount = 0;
    qint64 createNoteCount = 0;
    HourMinute activeTime;
    HourMinute idleTime;
    HourMinute stayTime;
    QList<DayHighlight> dayHighlights;      // "码字最多的一天", "码字最久的一天"
    QList<MonthHighlight> monthHighlights;  // "码字最多的月份", "码字最久的月份"
    std::optional<qint64> daysSinceRegistration;
};
