#pragma once
// The arithmetic of a month calendar with weeks starting on Monday: how many rows a month takes,
// in which column its first day stands, which day a cell holds, and the months before and after.
// Kept apart from the painted calendar so that every month can be checked without a window.
#include <QDate>
#include <QString>

struct MonthGrid {
    QDate first;      // the first day of the month
    int days = 0;     // the month's length
    int offset = 0;   // empty cells before the first day (Monday 0 … Sunday 6)
    int rows = 0;     // week rows needed

    // The month holding `date`.
    static MonthGrid of(QDate date);
    // The day of the month in row r, column c (both from 0); 0 for an empty cell.
    int dayAt(int row, int column) const;
    // The date in row r, column c; invalid for an empty cell.
    QDate dateAt(int row, int column) const;
};

namespace month_grid {
// The length of a month: February has 29 days in a leap year of the Gregorian calendar.
int monthLength(int year, int month);
// The first day of the month before / after the month of `date`.
QDate previousMonth(QDate date);
QDate nextMonth(QDate date);
// "2025年03月".
QString monthTitle(QDate date);
// Today in the application's clock and time zone.
QDate localToday();
}  // namespace month_grid
