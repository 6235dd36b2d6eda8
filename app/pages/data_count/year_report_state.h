#pragma once
// The year the report shows, and the two years it can show: last year and this year.
#include <QList>

struct YearReportState {
    int year = 0;
    int currentYear = 0;
    QList<int> years() const { return {currentYear - 1, currentYear}; }
};
