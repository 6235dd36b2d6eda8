#pragma once
// The names of remote archives that could not be imported and never can be (an unreadable
// ImportOutcome: cut, foreign, over the unpacking limits, without its document). Sync passes over
// them: none is fetched again, and none keeps the newest readable archive from being merged or this
// device's state from being uploaded. Kept in this device's preferences (never in an archive),
// newest first and at most kKept of them: the remote folders keep 30 archives, so an older name is
// gone from them anyway.
#include "app/utils/backup/remote_backup_store.h"
#include "platform/core/result.h"

#include <QList>
#include <QString>
#include <QStringList>

class UnreadableArchives {
public:
    static inline const QString kKey = QStringLiteral("sp_key_of_unreadable_sync_file_names");
    static constexpr int kKept = 2 * RemoteBackupStore::kKeep;

    static QStringList names();
    static bool contains(const QString& name);
    static platform::Status remember(const QString& name);
    // The files less the unreadable ones, in their order.
    static QList<RemoteBackupFile> without(QList<RemoteBackupFile> files);
};
