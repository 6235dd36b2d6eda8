#pragma once
// The logic of the statistics page: which tab is open, kept in the preferences so that the page
// opens on the tab last chosen.
#include "app/pages/data_count/data_count_state.h"
#include "lumenkit/page/rv_page_controller.h"

#include <QString>

class DataCountController : public RvPageController {
    Q_OBJECT
public:
    static inline const QString kLastTabKey = QStringLiteral("data_count_last_tab_index");

    // Reads the tab chosen last.
    explicit DataCountController(QObject* parent = nullptr);

    DataCountState state;

    // Opens the tab and remembers it.
    void updateDateMode(int index);
};
