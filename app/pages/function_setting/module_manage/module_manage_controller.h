#pragma once
// The module manager: every module in the user's order with its on/off switch. Each change is
// written at once to "sp_all_tab_ids" (every id in order) and "sp_opened_tab_ids" (the open ones
// in the same order), and the home page's bar is reloaded.
#include "app/pages/function_setting/module_manage/mold_manage_entity.h"
#include "lumenkit/page/rv_page_controller.h"
#include "platform/core/result.h"

struct ModuleManageState {
    QList<MoldManageEntity> modules;
};

class ModuleManageController : public RvPageController {
    Q_OBJECT
public:
    using RvPageController::RvPageController;

    ModuleManageState state;

    // Reads both preferences into state.modules and rebuilds.
    void loadData();
    // Moves the module at `from` to `to` of the final list, rebuilds, then saves.
    void swap(int from, int to);
    // Switches the module at `index` on or off and saves; the settings module cannot be switched.
    void setOpen(int index, bool open);
    // Writes the all-ids text, then the open-ids text, then reloads the home page's bar.
    platform::Status saveData();

Q_SIGNALS:
    // One row changed its switch (the page refreshes only that row).
    void rowChanged(int index);

protected:
    void onInit() override;
};
