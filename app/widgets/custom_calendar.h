#pragma once
// The month calendar: a header with the month and two arrows, the weekday names from Monday to
// Sunday and the month's days in week rows, painted in one widget. It shows no data of its own:
// its owner gives each day's cell colour and a short note under the day number, and hears when a
// day is selected and when the shown month changes. A tap selects a day; an arrow shows the month
// before or after and clears the selection. Dates are local calendar days.
#include "app/widgets/month_grid.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class CustomCalendarController;

// What stands under a day's number.
struct CalendarDayNote {
    QString text;
    QColor color;
};

class CustomCalendar : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        std::function<CalendarDayNote(QDate)> dayBuilder;
        std::function<QColor(QDate)> dayColorBuilder;
        std::function<void(QDate)> onDaySelected;
        std::function<void(QDate)> onMonthChanged;
    };

    // Shows the current month with today selected; on the next turn of the event loop tells the
    // owner that today is selected and that its month is shown, so the owner can fill its panels.
    CustomCalendar(Settings settings, CustomCalendarController* controller, QWidget* parent = nullptr);

    // Listens to another controller from now on.
    void setController(CustomCalendarController* controller);

    QDate shownMonth() const { return _shownMonth; }
    std::optional<QDate> selectedDate() const { return _selected; }

    // Geometry, for painting and for tests that tap.
    QRect previousArrowRect() const;
    QRect nextArrowRect() const;
    QRect dayRect(QDate date) const;  // empty when the date is not in the shown month

    void showPreviousMonth();
    void showNextMonth();
    void selectDay(QDate date);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void onJump();
    void showMonth(QDate first);
    int cellHeight() const;

    Settings _settings;
    QPointer<CustomCalendarController> _controller;
    QMetaObject::Connection _controllerConnection;
    QDate _shownMonth;
    std::optional<QDate> _selected;
};
