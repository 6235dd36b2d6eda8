#pragma once
// New places and numbers of listed rows (chapters, volumes), applied to the rows as stored at that
// moment in one transaction: a list read a while ago never writes back old fields, and a row no
// longer stored is skipped, never re-created.
#include "app/database/db_manager/dao_support.h"

#include <QList>

namespace dao {

// Change: id, sortIndex, optional name, optional updateTime (absent: one over the stored value).
// `more` applies what else the change holds. Returns the changed rows as stored; stamps the edit
// time when something was written.
template <class R, class Change, class More>
platform::Result<QList<R>> applyOrderChanges(const QList<Change>& changes, More more)
{
    QList<R> stored;
    if (changes.isEmpty())
        return stored;
    auto rows = box<R>();
    TRY(inTransaction([&]() -> platform::Status {
        QList<qint64> ids;
        ids.reserve(changes.size());
        for (const Change& change : changes)
            ids.append(change.id);
        LET(found, rows.getMany(ids));
        for (qsizetype i = 0; i < changes.size(); ++i) {
            if (!found[i])
                continue;
            const Change& change = changes[i];
            R row = std::move(*found[i]);
            row.sortIndex = change.sortIndex;
            if (change.name)
                row.name = *change.name;
            row.updateTime = change.updateTime ? *change.updateTime : row.updateTime + 1;
            more(row, change);
            stored.append(std::move(row));
        }
        return rows.putMany(stored);
    }));
    if (!stored.isEmpty())
        context().updateEditTime();
    return stored;
}

} // namespace dao
