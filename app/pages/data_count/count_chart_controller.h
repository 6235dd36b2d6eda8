#pragma once
// The statistics charts tab's logic: the mode (by day, month or year), the range button and the
// records of the chosen range, read afresh at every refresh. Nothing of it is stored: each new tab
// starts by day with the first range.
#include "app/database/tables/write_day_record_box.h"
#include "lumenkit/page/rv_page_controller.h"

#include <QList>

struct CountChartState {
    int mode = 0; // 0 by day, 1 by month, 2 by year
    int dayRange = 3;
    int monthRange = 3;
    int yearRange = 2;
    QList<WriteDayRecordBox> records; // oldest first
    int rangeIndex = 0;
};

class CountChartController : public RvPageController {
    Q_OBJECT
public:
    using RvPageController::RvPageController;

    CountChartState state;

    void updateDateMode(int mode);
    // Sets the range button and the day, month and year ranges it stands for; an index outside
    // 0 … 2 keeps the ranges.
    void changeType(int index);
    // Reads the records of the mode's range and rebuilds the page; a failed read keeps the
    // records shown and says so.
    void onRefresh();

    // The range buttons' texts for a mode ("近3天" …).
    static QStringList rangeTexts(int mode);

protected:
    void onInit() override;
};
