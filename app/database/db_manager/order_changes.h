#pragma once
// New places and numbers of listed rows (chapters, volumes), applied to the rows as stored at that
// moment in one transaction: a list read a while ago never writes back old fields, and a row no
// longer stored is skipped, never re-created.
#include "app/database/db_manager/dao_support.h"

#include <QHash>
#include <QList>

namespace dao {

// Change: id, sortIndex, optional name, optional updateTime (absent: one over the stored value).
// `more` applies what else the change holds, to the properties `moreWritten`. Only the order
// properties are written, so a row's other columns (a chapter's text) are never written again;
// `unread` are not read either. Returns the changed rows as stored, without `unread`; stamps the
// edit time when something was written.
template <class R, class Change, class More>
platform::Result<QList<R>> applyOrderChanges(const QList<Change>& changes, More more,
                                             const QList<platform::objectstore::Property<R>>& moreWritten = {},
                                             const QList<platform::objectstore::Property<R>>& unread = {})
{
    using platform::objectstore::LongProperty;
    using platform::objectstore::StringProperty;
    QList<R> stored;
    if (changes.isEmpty())
        return stored;
    QList<platform::objectstore::Property<R>> written = {
        LongProperty<R>(&R::sortIndex), StringProperty<R>(&R::name), LongProperty<R>(&R::updateTime)};
    written += moreWritten;
    auto rows = box<R>();
    TRY(inTransaction([&]() -> platform::Status {
        QList<qint64> ids;
        ids.reserve(changes.size());
        for (const Change& change : changes)
            ids.append(change.id);
        auto query = rows.query(LongProperty<R>(&R::id).oneOf(ids));
        for (const auto& property : unread)
            query.without(property);
        LET(found, query.find());
        QHash<qint64, qsizetype> at;
        at.reserve(found.size());
        for (qsizetype i = 0; i < found.size(); ++i)
            at.insert(found[i].id, i);
        for (const Change& change : changes) {
            const auto it = at.constFind(change.id);
            if (it == at.cend())
                continue;
            // A copy: an id listed twice starts both times from the row as stored.
            R row = found[*it];
            row.sortIndex = change.sortIndex;
            if (change.name)
                row.name = *change.name;
            row.updateTime = change.updateTime ? *change.updateTime : row.updateTime + 1;
            more(row, change);
            LET(kept, rows.putOnly(row, written));
            if (kept)
                stored.append(row);
        }
        return platform::Status::success();
    }));
    if (!stored.isEmpty())
        dao::stampEditTime();
    return stored;
}

} // namespace dao
