#include "lumenkit/config/rv_global.h"

#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/utils/file_util.h"
#include "platform/prefs/preferences_backup.h"
#include "platform/state/navigator.h"

#include <QDebug>
#include <QWidget>
#include <memory>

namespace rv_global_detail {

std::unique_ptr<platform::prefs::PreferencesStore>& store()
{
    static std::unique_ptr<platform::prefs::PreferencesStore> s;
    return s;
}

} // namespace rv_global_detail

platform::state::Navigator* RvGlobal::navigator()
{
    return platform::state::Navigator::root();
}

QWidget* RvGlobal::globalContext()
{
    auto* nav = navigator();
    return nav ? nav->window() : nullptr;
}

QString RvGlobal::themeConfigId()
{
    return RvThemeManager::themeConfigId();
}

void RvGlobal::setThemeConfigId(const QString& id)
{
    RvThemeManager::themeConfigId() = id;
}

platform::prefs::PreferencesStore* RvGlobal::preferences()
{
    return rv_global_detail::store().get();
}

QString RvGlobal::storeFileName()
{
    return QStringLiteral("shared_preferences.json");
}

QString RvGlobal::backupFileName()
{
    return platform::prefs::backupPathFor(storeFileName());
}

platform::Status RvGlobal::init(const QString& folder)
{
    const QString dir = folder.isEmpty() ? FileUtil::getRoamingDirectory() : FileUtil::withTrailingSeparator(folder);
    FileUtil::mkDirs(dir);
    auto opened = platform::prefs::openPreferencesWithBackup(dir + storeFileName(), dir + backupFileName());
    rv_global_detail::store() = std::move(opened.store);
    if (opened.problem.isEmpty())
        return platform::Status::success();
    qWarning().noquote() << "preferences:" << opened.problem
                         << (opened.restoredFromBackup ? "(restored from the backup copy)"
                             : opened.startedEmpty   ? "(started with empty preferences)"
                                                     : "");
    return platform::Status::failure(opened.problem);
}

void RvGlobal::reset()
{
    rv_global_detail::store().reset();
}
