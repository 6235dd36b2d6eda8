#pragma once
// Auto-replace rules of the editor: typing contentA replaces it with contentB. Deleted rules stay
// in the store (isDelete 1) for backups and sync; no screen lists them.
#include "app/database/tables/auto_replace_box.h"
#include "platform/core/result.h"

#include <QList>

class AutoReplaceDao {
public:
    // Refused silently when contentA or contentB is empty.
    static platform::Status add(const QString& contentA, const QString& contentB, qint64 cursorIndex,
                                const QString& remark);
    // All rules, deleted ones included.
    static platform::Result<qint64> count();
    static platform::Result<QList<AutoReplaceBox>> getAll();
    static platform::Result<QList<AutoReplaceBox>> getAllNoDelete();
    static platform::Result<QList<AutoReplaceBox>> getAllEnabled();
    static platform::Status update(AutoReplaceBox rule);
    static platform::Status updateList(QList<AutoReplaceBox> rules);
    // Marks the rules deleted; no delete record, no edit stamp.
    static platform::Status deleteList(QList<AutoReplaceBox> rules);
    // The rule "。。。" → "……" when the table has no row at all.
    static platform::Status createDefDataIfNeeded();

    // Merges another device's rules by id; then each typed text keeps one live rule, the newest.
    static platform::Status syncAll(QList<AutoReplaceBox> remote);
};
