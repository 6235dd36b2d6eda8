#include "app/config/sync_coordinator.h"

#include <utility>

// An equal value changes nothing and reports nothing.

void SyncCoordinator::setIsSyncing(bool syncing)
{
    if (std::exchange(_isSyncing, syncing) != syncing)
        Q_EMIT isSyncingChanged(syncing);
}

void SyncCoordinator::setNeedSync(bool need)
{
    if (std::exchange(_needSync, need) != need)
        Q_EMIT needSyncChanged(need);
}
