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
    // The list's new hand order, applied to the rows as stored now (a row gone or deleted
    // meanwhile is passed over; nothing but sortIndex and updateTime is written); stamps.
    static platform::Status saveOrder(const QList<qint64>& ids);
    // The rule as stored now gets the switch (or the texts and caret) and updateTime now; a rule
    // gone or deleted meanwhile is left so. Stamps.
    static platform::Status setEnable(qint64 id, bool enable);
    static platform::Status edit(qint64 id, const QString& contentA, const QString& contentB, qint64 cursorIndex);
    // Marks the rules deleted; no delete record, no edit stamp.
    static platform::Status deleteList(QList<AutoReplaceBox> rules);
    // The rule "。。。" → "……" when the table has no row at all.
    static platform::Status createDefDataIfNeeded();

    // Merges another device's rules by id; then each typed text keeps one live rule, the newest.
    static platform::Status syncAll(QList<AutoReplaceBox> remote);
};
