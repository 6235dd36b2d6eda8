/*
 * Restores the open tab's index from the preferences, 0 if none is stored, and on a change sets
 * state before update() so that the rebuild sees the new tab.
 */
#include "app/pages/data_count/data_count_controller.h"

#include "lumenkit/utils/rv_sp_util.h"

DataCountController::DataCountController(QObject* parent) : RvPageController(parent)
{
    state.tabIndex = int(RvSpUtil::getInt(kLastTabKey, 0));
}

void DataCountController::updateDateMode(int index)
{
    state.tabIndex = index;
    platform::ignoreResult(RvSpUtil::setInt(kLastTabKey, index),
                           "the tab opens now; an unwritten preference only reopens another tab next time");
    update();
}
