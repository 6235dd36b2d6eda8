#pragma once
// Entries of the editor's symbol bar (kept for backups and sync).
#include "app/database/tables/fast_edit_char_box.h"
#include "platform/core/result.h"

#include <QList>

class FastEditCharDao {
public:
    // Refused silently when value is empty.
    static platform::Status addCharWithCursorIndex(const QString& value);
    static platform::Result<qint64> count();
    static platform::Result<QList<FastEditCharBox>> getAll();
    // The 13 default symbols when the table has no row at all.
    static platform::Status createDefDataIfNeeded();

    // Merges another device's symbols, matched by value.
    static platform::Status syncAll(QList<FastEditCharBox> remote);
};
