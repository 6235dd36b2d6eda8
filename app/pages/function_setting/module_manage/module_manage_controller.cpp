/*
 * Keeps the module list in memory and mirrors each change into two comma-joined preferences. A
 * move rebuilds the whole page, while a switch signals only its row; both then save, and a
 * complete save reloads the home bar.
 */
#include "app/pages/function_setting/module_manage/module_manage_controller.h"

#include "app/pages/home/home_controller.h"
#include "app/utils/account_util.h"
#include "lumenkit/utils/collection_util.h"
#include "lumenkit/utils/toast_util.h"
#include "platform/state/registry.h"

#include <QStringList>

namespace module_manage_controller_detail {

// The user acted here, so a preferences file that cannot be written is told here.
void reportSaveFailure(const platform::Status& saved)
{
    // A Status tests true on success, so only a failure gives a toast.
    if (!saved)
        RvToast::showNormal(saved.error());
}

} // namespace module_manage_controller_detail

using module_manage_controller_detail::reportSaveFailure;

void ModuleManageController::onInit()
{
    RvPageController::onInit();
    loadData();
}

void ModuleManageController::loadData()
{
    // With all ids "4,1,2" and open ids "4,2", the list becomes 4 open, 1 closed, 2 open.
    const QString opened = AccountUtils::getString(MoldManageEntity::kOpenedTabIds);
    QList<MoldManageEntity> modules;
    // Every id is one character, so a text search in the open ids tells whether it is open.
    for (const QString& id : AccountUtils::getString(MoldManageEntity::kAllTabIds).split(QLatin1Char(',')))
        modules.append(MoldManageEntity{id, opened.contains(id)});
    state.modules = modules;
    update();
}

void ModuleManageController::swap(int from, int to)
{
    const int n = int(state.modules.size());
    // A drop on the row's own place ends here too, without a rebuild or a write.
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    CollectionUtil::swap(state.modules, from, to);
    // The rebuild comes before the save, so the new order shows even when writing fails.
    update();
    reportSaveFailure(saveData());
}

void ModuleManageController::setOpen(int index, bool open)
{
    if (index < 0 || index >= state.modules.size())
        return;
    auto& module = state.modules[index];
    // Since isOpen is set before the signal, a switch that reports the same value back stops here
    // and does not save twice.
    if (!module.canSwitch() || module.isOpen == open)
        return;
    module.isOpen = open;
    // A signal in place of update(), so the list and the switch being pressed are not replaced.
    Q_EMIT rowChanged(index);
    reportSaveFailure(saveData());
}

platform::Status ModuleManageController::saveData()
{
    QStringList all;
    QStringList opened;
    for (const auto& module : state.modules) {
        all.append(module.id);
        if (module.isOpen)
            opened.append(module.id);
    }
    // A failure here leaves the open ids unwritten and the home bar as it was; the list in memory
    // keeps the change.
    if (auto saved = AccountUtils::setString(MoldManageEntity::kAllTabIds, all.join(QLatin1Char(','))); !saved)
        return saved;
    if (auto saved = AccountUtils::setString(MoldManageEntity::kOpenedTabIds, opened.join(QLatin1Char(','))); !saved)
        return saved;
    // Reloaded only after both texts are written.
    if (auto* home = platform::state::Registry::instance().findOrNull<HomeController>())
        home->getOpenModules();
    return platform::Status::success();
}
