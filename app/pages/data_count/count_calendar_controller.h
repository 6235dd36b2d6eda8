#pragma once
// The logic of the statistics calendar: selecting a day fills the day panel from its record and
// sums the day's month; showing another month sums that month; goToday moves the calendar back to
// today. Every number is read from the day records; nothing here writes one. The controller is
// registered while its tab shows, so that a sync that imported records can refresh it.
#include "app/pages/data_count/count_calendar_state.h"
#include "lumenkit/page/rv_page_controller.h"

#include <QDate>

class CustomCalendarController;

class CountCalendarController : public RvPageController {
    Q_OBJECT
public:
    explicit CountCalendarController(QObject* parent = nullptr);

    CountCalendarState state;

    // The calendar this tab shows moves through it.
    CustomCalendarController* calendarController() const { return _calendar; }

    // Selects the day of `date` (nothing when it is the moment selected already): the day panel
    // and the "本月" form of the summary over the day's month.
    void updateDate(const QDateTime& date);
    // The summary line over the month of `date`, in the form naming the month.
    void updateMonthData(QDate date);
    // Moves the calendar to today and selects it.
    void goToday();
    // After a sync imported a backup: the summary of the current month, then today in the panel.
    void refreshAfterSync();

    // What one month's records add up to by a count rule.
    struct MonthSums {
        int writtenDays = 0;
        int unwrittenDays = 0;
        qint64 total = 0;
        bool operator==(const MonthSums&) const = default;
    };
    // A day's count by the rule: 1 characters with punctuation, else text characters.
    static qint64 countOf(const WriteDayRecordBox& record, qint64 countType);
    // Milliseconds as whole minutes, halves away from zero.
    static qint64 minutesOf(qint64 millis);
    // "2024年3月5日".
    static QString dayTitleOf(QDate date);

protected:
    void onInit() override;

private:
    // The sums over the month of `date`; none (and a toast) when the store cannot be read.
    std::optional<MonthSums> sumMonth(QDate date);

    CustomCalendarController* _calendar;
};
