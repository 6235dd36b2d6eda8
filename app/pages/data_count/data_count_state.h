#pragma once
// The statistics page's open tab: 0 calendar, 1 charts, 2 heat map, 3 year report.
struct DataCountState {
    int tabIndex = 0;
};
