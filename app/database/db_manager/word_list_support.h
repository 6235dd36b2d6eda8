#pragma once
// The shapes that the editor's small lists (phrases, symbols, sites, sensitive words, toolbar
// rows, auto-replace rules, saved colours) share: hand order, adding after the others, saving
// one row or a list, and deleting rows for good with their delete records. R is the record type,
// H its query-property holder.
#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/local_delete_record_dao.h"
#include "app/database/db_manager/stored_changes.h"

#include <QList>

namespace dao::word_list {

// Ascending sortIndex, then ascending createTime.
template <class R, class H>
platform::Result<QList<R>> findInHandOrder()
{
    return box<R>().query().order(H::sortIndex, kAsc).order(H::createTime, kAsc).find();
}

template <class R, class H>
platform::Result<QList<R>> findInHandOrder(const platform::objectstore::QueryCondition<R>& condition)
{
    return box<R>().query(condition).order(H::sortIndex, kAsc).order(H::createTime, kAsc).find();
}

// Gives the row a new id and the creation times; with a sortIndex member it goes after all rows
// of the type. Stores it and stamps the edit time when asked.
template <class R>
platform::Status add(R row, bool stamp = true)
{
    row.id = ToolsClock::nanoTime();
    TRY(inTransaction([&]() -> platform::Status {
        if constexpr (requires(R r) { r.sortIndex; }) {
            LET(n, box<R>().count());
            row.sortIndex = n;
        }
        row.createTime = ToolsClock::currentTimeMillis();
        row.updateTime = ToolsClock::currentTimeMillis();
        TRY(box<R>().put(row));
        return platform::Status::success();
    }));
    if (stamp)
        dao::stampEditTime();
    return platform::Status::success();
}

// Sets updateTime to now and stores the row; stamps the edit time only when byHand.
template <class R>
platform::Status update(R row, bool byHand)
{
    row.updateTime = ToolsClock::currentTimeMillis();
    TRY(box<R>().put(row));
    if (byHand)
        dao::stampEditTime();
    return platform::Status::success();
}

// Sets updateTime of every row to now, stores them together and stamps (an empty list too).
template <class R>
platform::Status updateList(QList<R> rows)
{
    const qint64 now = ToolsClock::currentTimeMillis();
    for (R& row : rows)
        row.updateTime = now;
    TRY(box<R>().putMany(rows));
    dao::stampEditTime();
    return platform::Status::success();
}

// A phrase (of all books or of one) as stored now gets the texts and the caret (dao::changeStored).
template <class R>
platform::Status editPhrase(qint64 id, const QString& title, const QString& value, qint64 cursorIndex)
{
    using namespace platform::objectstore;
    return changeStored<R>(
        {id},
        [&](R& phrase, qsizetype) {
            phrase.title = title;
            phrase.value = value;
            phrase.cursorIndex = cursorIndex;
        },
        {StringProperty<R>(&R::title), StringProperty<R>(&R::value), LongProperty<R>(&R::cursorIndex)});
}

// Removes the rows for good, each with a delete record; rows no longer stored are passed over.
template <class R>
platform::Status removeWithRecords(const QList<R>& rows, bool stamp)
{
    TRY(inTransaction([&]() -> platform::Status {
        QList<qint64> removed;
        for (const R& row : rows) {
            LET(wasStored, box<R>().remove(row.id));
            if (wasStored)
                removed.append(row.id);
        }
        return LocalDeleteRecordDao::addRecords(removed);
    }));
    if (stamp)
        dao::stampEditTime();
    return platform::Status::success();
}

} // namespace dao::word_list
