#pragma once
// What the planning records with an integer isDelete share (cards, notes, timelines and their
// events, mind maps and their nodes, relation graphs with their persons and links): the live and
// recycle-bin conditions, the optional text filters, moving rows into the recycle bin, saving with
// the edit stamp, the trash lists, the book names of global searches and the creation of a row
// after its siblings. R is the record type, H its query-property holder.
//
// Nothing here stamps the edit time except the helpers whose name says so: a cascade runs its
// steps inside one transaction and stamps once, after the commit.
#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/local_delete_record_dao.h"
#include "app/database/db_manager/row_labels.h"

#include <QList>
#include <QString>

namespace dao::recycle_bin {

template <class R>
using Condition = platform::objectstore::QueryCondition<R>;

// Live rows: isDelete 0, or absent (a row from before the flag existed, or from another device).
template <class R, class H>
Condition<R> live()
{
    return H::isDelete.equals(0) || H::isDelete.isNull();
}

// Rows in the recycle bin: isDelete exactly 1.
template <class R, class H>
Condition<R> trashed()
{
    return H::isDelete.equals(1);
}

// A search text filters only when it is neither null nor empty.
inline bool applies(const QString& text) { return !text.isEmpty(); }

// `base`, and when the text applies, a case-sensitive substring test on one of `fields`
// (a null field never matches).
template <class R, class P>
Condition<R> withText(const Condition<R>& base, const QString& text, std::initializer_list<P> fields)
{
    if (!applies(text))
        return base;
    std::optional<Condition<R>> any;
    for (const P& field : fields) {
        Condition<R> c = field.contains(text);
        any = any ? (*any || c) : c;
    }
    return base && *any;
}

// Ascending sortIndex, then ascending createTime: the hand order of the lists.
template <class R, class H>
platform::Result<QList<R>> inHandOrder(const Condition<R>& condition)
{
    return box<R>().query(condition).order(H::sortIndex, kAsc).order(H::createTime, kAsc).find();
}

// The recycle-bin list, filtered by the text on `fields` when it applies: newest updateTime first.
template <class R, class H, class P>
platform::Result<QList<R>> trashList(const QString& text, std::initializer_list<P> fields)
{
    return box<R>().query(withText(trashed<R, H>(), text, fields)).order(H::updateTime, kDesc).find();
}

// Moves the rows into the recycle bin (isDelete 1, updateTime now, the trashed ones renewed too)
// and saves them together.
template <class R>
platform::Status trash(QList<R>& rows)
{
    const qint64 now = ToolsClock::currentTimeMillis();
    for (R& row : rows) {
        row.isDelete = 1;
        row.updateTime = now;
    }
    return box<R>().putMany(rows);
}

template <class R>
platform::Status trashWhere(const Condition<R>& condition)
{
    LET(rows, box<R>().query(condition).find());
    return trash(rows);
}

// Removes every row that matches, in one removal, without delete records.
template <class R>
platform::Status removeWithoutRecords(const Condition<R>& condition)
{
    TRY(box<R>().query(condition).remove());
    return platform::Status::success();
}

// Removes one row for good and writes its delete record.
template <class R>
platform::Status removeWithRecord(qint64 id)
{
    return inTransaction([&]() -> platform::Status {
        TRY(box<R>().remove(id));
        return LocalDeleteRecordDao::addRecord(id);
    });
}

// Saves the row unchanged and stamps the edit time.
template <class R>
platform::Status saveStamped(R row)
{
    TRY(box<R>().put(row));
    dao::stampEditTime();
    return platform::Status::success();
}

// Saves the rows unchanged in one save and stamps; an empty list writes and stamps nothing.
template <class R>
platform::Status putAllStamped(QList<R> rows)
{
    if (rows.isEmpty())
        return platform::Status::success();
    TRY(box<R>().putMany(rows));
    dao::stampEditTime();
    return platform::Status::success();
}

// Saves a new row after the `siblings` that exist before it (every delete state counted; none
// given: every row of the type), with a new id and creation times, and stamps. Returns the id.
template <class R>
platform::Result<qint64> addAfter(R row, const std::optional<Condition<R>>& siblings = std::nullopt)
{
    row.id = ToolsClock::nanoTime();
    row.createTime = ToolsClock::currentTimeMillis();
    row.updateTime = ToolsClock::currentTimeMillis();
    TRY(inTransaction([&]() -> platform::Status {
        LET(n, siblings ? box<R>().query(*siblings).count() : box<R>().count());
        row.sortIndex = n;
        TRY(box<R>().put(row));
        return platform::Status::success();
    }));
    dao::stampEditTime();
    return row.id;
}

// A new category row of a book (a card, timeline or mind-map type), after the book's others.
template <class R, class Q>
platform::Result<qint64> addTypeOfBook(const QString& name, qint64 bookId)
{
    R type;
    type.name = name;
    type.bookId = bookId;
    type.selected = false;
    return addAfter<R>(type, Q::bookId.equals(bookId));
}

// Fills bookName of each row: "未关联作品" for book 0, none where the book is gone.
template <class R>
platform::Status fillBookNames(QList<R>& rows)
{
    RowLabels labels;
    for (R& row : rows) {
        LET(name, labels.bookName(row.bookId));
        row.bookName = name;
    }
    return platform::Status::success();
}

} // namespace dao::recycle_bin
