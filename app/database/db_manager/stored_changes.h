#pragma once
// Changes of rows that a screen listed a while ago, applied to the rows as they are stored at the
// moment of the write: another device's merge may have changed or deleted a row since the list was
// read, so a screen names the rows by id and says what it changes, never writes its old copies.
#include "app/database/db_manager/dao_support.h"

#include <QHash>
#include <QList>

namespace dao {

// Changes rows as they are stored at this moment, in one transaction: `change(row, i)` for the row
// of the i-th id, then updateTime now; only `written` and updateTime are written, so what a merge
// changed in the other fields since a list was read is kept. A row no longer stored, or marked
// deleted, is passed over: never re-created, never brought back. Stamps the edit time when a row
// was written.
template <class R, class Change>
platform::Status changeStored(const QList<qint64>& ids, Change change,
                              QList<platform::objectstore::Property<R>> written)
{
    using platform::objectstore::LongProperty;
    if (ids.isEmpty())
        return platform::Status::success();
    written.append(LongProperty<R>(&R::updateTime));
    const qint64 now = ToolsClock::currentTimeMillis();
    bool wrote = false;
    TRY(inTransaction([&]() -> platform::Status {
        auto rows = box<R>();
        LET(found, rows.query(LongProperty<R>(&R::id).oneOf(ids)).find());
        QHash<qint64, qsizetype> at;
        at.reserve(found.size());
        for (qsizetype i = 0; i < found.size(); ++i)
            at.insert(found[i].id, i);
        for (qsizetype i = 0; i < ids.size(); ++i) {
            const auto it = at.constFind(ids[i]);
            if (it == at.cend())
                continue;
            R row = found[*it];
            if constexpr (requires(R r) { r.isDelete; }) {
                if (row.isDelete != 0)
                    continue;
            }
            change(row, i);
            row.updateTime = now;
            LET(kept, rows.putOnly(row, written));
            wrote = wrote || kept;
        }
        return platform::Status::success();
    }));
    if (wrote)
        dao::stampEditTime();
    return platform::Status::success();
}

// A list's new hand order: each listed row still stored gets its place in `ids` as sortIndex
// (changeStored's rules).
template <class R>
platform::Status saveOrder(const QList<qint64>& ids)
{
    return changeStored<R>(
        ids, [](R& row, qsizetype i) { row.sortIndex = i; },
        {platform::objectstore::LongProperty<R>(&R::sortIndex)});
}

} // namespace dao
