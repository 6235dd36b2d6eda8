/*
 * Holds the process-wide preferences store and passes requests for the root navigator, its window
 * and the theme id on to their owners. init() opens the store and turns the outcome into a Status
 * whose failure text is worded for the user. preferences() hands out a bare pointer, so one
 * obtained earlier must not be used after reset() or another init(), both of which destroy the
 * store it points to.
 */
#include "lumenkit/config/rv_global.h"

#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/utils/file_util.h"
#include "platform/prefs/preferences_backup.h"
#include "platform/state/navigator.h"

#include <QDebug>
#include <QDir>
#include <QWidget>
#include <memory>

namespace rv_global_detail {

// Returned by reference, so init() and reset() change the very pointer that preferences() reads.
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

namespace rv_global_detail {

// What the user is told when the preferences file could not be used as it was.
QString repairMessage(const platform::prefs::OpenedPreferences& opened, const QString& storePath)
{
    // Stays empty when no copy was set aside, so %2 then vanishes from the message. The
    // two-argument arg() calls below fill both places in one pass, so a "%1" inside a path is not
    // taken for a placeholder.
    const QString kept = opened.corruptCopyPath.isEmpty()
        ? QString()
        : QStringLiteral("无法读取的设置文件已另存为：%1").arg(QDir::toNativeSeparators(opened.corruptCopyPath));
    if (opened.restoredFromBackup)
        return QStringLiteral("设置文件无法读取（%1），已从备份恢复设置。%2").arg(opened.problem, kept);
    if (!opened.corruptCopyPath.isEmpty())
        return QStringLiteral("设置文件无法读取（%1），也没有可用的备份，本次使用默认设置。%2").arg(opened.problem, kept);
    return QStringLiteral("设置文件无法读取（%1），也无法移开：%2\n本次使用默认设置，更改的设置不会被保存。")
        .arg(opened.problem, QDir::toNativeSeparators(storePath));
}

} // namespace rv_global_detail

platform::Status RvGlobal::init(const QString& folder)
{
    // The file names are appended by plain concatenation: without the separator, "x" would give
    // "xshared_preferences.json".
    const QString dir = folder.isEmpty() ? FileUtil::getRoamingDirectory() : FileUtil::withTrailingSeparator(folder);
    // Without the folder the preferences still open (empty, in memory) so that the program runs,
    // but none will be kept: the caller hears why.
    const platform::Status folderMade = FileUtil::mkDirs(dir);
    auto opened = platform::prefs::openPreferencesWithBackup(dir + storeFileName(), dir + backupFileName());
    // Installed before any return, so preferences() works even when init() reports a failure. Only
    // the store is moved out; the other members of opened are still read below.
    rv_global_detail::store() = std::move(opened.store);
    if (!folderMade)
        return platform::Status::failure(
            QStringLiteral("%1\n本次使用默认设置，更改的设置不会被保存。").arg(folderMade.error()));
    if (opened.problem.isEmpty())
        return platform::Status::success();
    // A problem with neither flag set means only the backup refresh failed, which is logged but
    // not reported.
    const bool repaired = opened.restoredFromBackup || opened.startedEmpty;
    qWarning().noquote() << "preferences:" << opened.problem
                         << (opened.restoredFromBackup ? "(restored from the backup copy)"
                             : opened.startedEmpty   ? "(started with empty preferences)"
                                                     : "(the backup copy was not refreshed)");
    // A backup copy that could not be refreshed leaves the settings as they are: nothing to tell.
    if (!repaired)
        return platform::Status::success();
    return platform::Status::failure(rv_global_detail::repairMessage(opened, dir + storeFileName()));
}

void RvGlobal::reset()
{
    rv_global_detail::store().reset();
}
