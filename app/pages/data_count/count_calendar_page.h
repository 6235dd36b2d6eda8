#pragma once
// The calendar tab of the statistics page (also the page of the route "/CountCalendar"): the month
// calendar with each day's count and the month's summary line beside the selected day's twelve
// figures, and a button back to today while another day is selected. The two blocks stand side by
// side, or one under the other when the page is narrow. The tab's controller is registered while the
// tab shows, so that a sync that imported records can refresh it; the page of the route works on a
// controller of its own, so that the two never take each other's away.
#include <QDate>
#include <QHash>
#include <QList>
#include <QWidget>

class CountCalendarController;
struct CalendarDayNote;
class CustomCalendar;
class QAbstractButton;
class QLabel;
class RvPageBuilderBase;

class CountCalendarPage : public QWidget {
    Q_OBJECT
public:
    // registered: the controller is the one registered by type (the statistics tab); otherwise the
    // page keeps one of its own.
    explicit CountCalendarPage(bool registered = true, QWidget* parent = nullptr);
    // The tab as a page of its own: a head bar with the back button above it.
    static QWidget* routePage();

    CountCalendarController* controller() const;
    CustomCalendar* calendar() const { return _calendar; }
    QAbstractButton* todayButton() const { return _today; }
    QLabel* summaryLabel() const { return _summary; }
    QLabel* dayTitleLabel() const { return _title; }
    // The twelve figures of the day panel, in order: label and value texts.
    QList<QPair<QString, QString>> dayFigures() const;

    // What the calendar shows under a day (its count by the rule of this build) and the day's cell
    // colour.
    CalendarDayNote dayNote(QDate date);
    QColor dayColor(QDate date);
    static QColor dayNoteColor(qint64 count, bool dark);
    static QColor dayCellColor(qint64 count, bool dark);

private:
    QWidget* buildView(CountCalendarController& controller);
    QWidget* makeView(CountCalendarController& controller);
    // The day's count by the rule of this build (read once per date and build).
    qint64 shownCount(QDate date);

    RvPageBuilderBase* _builder = nullptr;
    QWidget* _view = nullptr;
    CustomCalendar* _calendar = nullptr;
    QAbstractButton* _today = nullptr;
    QLabel* _summary = nullptr;
    QLabel* _title = nullptr;
    QList<QPair<QLabel*, QLabel*>> _figures;
    QHash<QDate, qint64> _counts;
    qint64 _countType = 1;
};
