/*
 * Keeps a comma-joined list of archive names in the preferences; remember adds to it, without
 * filters a listing by it, and both read it through names.
 */
#include "app/utils/backup/unreadable_archives.h"

#include "app/utils/backup/backup_archive_name.h"
#include "lumenkit/utils/rv_sp_util.h"

QStringList UnreadableArchives::names()
{
    // Archive names hold no comma; anything else that found its way in is dropped.
    return BackupArchiveName::newestFirst(RvSpUtil::getString(kKey).split(QLatin1Char(','), Qt::SkipEmptyParts));
}

bool UnreadableArchives::contains(const QString& name)
{
    return names().contains(name);
}

platform::Status UnreadableArchives::remember(const QString& name)
{
    // The next read would drop such a name anyway, so nothing is written and the call still
    // succeeds.
    if (!BackupArchiveName::isArchiveName(name))
        return platform::Status::success();
    QStringList kept = names();
    if (kept.contains(name))
        return platform::Status::success();
    // Sorted before it is cut, so the oldest goes: with 60 names kept, a 61st pushes out the
    // oldest, even if that is the new one.
    kept = BackupArchiveName::newestFirst(kept << name);
    if (kept.size() > kKept)
        kept.resize(kKept);
    return RvSpUtil::setString(kKey, kept.join(QLatin1Char(',')));
}

QList<RemoteBackupFile> UnreadableArchives::without(QList<RemoteBackupFile> files)
{
    const QStringList unreadable = names();
    if (unreadable.isEmpty())
        return files;
    files.removeIf([&](const RemoteBackupFile& file) { return unreadable.contains(file.name); });
    return files;
}
