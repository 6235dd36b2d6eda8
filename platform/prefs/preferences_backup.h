#pragma once
// Opening the preferences store with its backup copy beside it.
//
// After an open that succeeds, the backup is refreshed from the store file (a new complete copy
// replaces the old one; the old copy is never removed first). When the store file cannot be read
// or is not a JSON object, it is moved aside as "<name>.corrupt" (kept for the user; "-2", "-3"…
// is added while earlier ones are still there), the backup
// is copied back only when it really parses as a JSON object, and the store is opened again; when
// nothing usable is left, an empty store is opened so the program keeps running.
#include "platform/prefs/preferences_store.h"

#include <memory>

namespace platform::prefs {

struct OpenedPreferences {
    std::unique_ptr<PreferencesStore> store;  // never null
    bool restoredFromBackup = false;
    bool startedEmpty = false;     // the store file was unusable and no backup could replace it
    QString corruptCopyPath;       // where the unusable store file was moved, if it was
    QString problem;               // what went wrong, for the debug log; empty when nothing did
};

// "prefs.json" -> "prefs_backup.json"; a name without extension gets "_backup" appended.
QString backupPathFor(const QString& storePath);

OpenedPreferences openPreferencesWithBackup(const QString& storePath, const QString& backupPath);

} // namespace platform::prefs
