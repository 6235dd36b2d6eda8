#pragma once
// Entries of the editing toolbar (kept for backups and sync), one per code 1 to 13.
#include "app/database/tables/toolbar_box.h"
#include "platform/core/result.h"

#include <QList>

class ToolBarDao {
public:
    // Adds the entry unless one with this code exists. Does not stamp the edit time.
    static platform::Status add(const QString& name, qint64 code);
    static platform::Result<bool> exist(qint64 code);
    static platform::Result<QList<ToolbarBox>> getAll();
    // At every start: adds each of the 13 entries that is missing.
    static platform::Status createDefDataIfNeeded();

    // Merges another device's toolbar rows, matched by code; a code not stored here is never added.
    static platform::Status syncAll(QList<ToolbarBox> remote);
};
