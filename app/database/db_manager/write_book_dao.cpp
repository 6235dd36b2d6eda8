/*
 * Manages the shelf, where books and categories share one box, are told apart by isType and form a
 * tree through pid, with 0 as the top. Level listings pass through findAtLevel, which also takes
 * in rows whose category is gone. New rows start in newShelfRow: addBook adds the default content
 * around one, while addShelfRow stores it bare for categories and imports. Deleting a book reaches
 * into the DAOs of its volumes, chapters, history and cards within one transaction.
 */
#include "app/database/db_manager/write_book_dao.h"

#include "app/database/db_manager/card_dao.h"
#include "app/database/db_manager/card_type_dao.h"
#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/fu_bi_dao.h"
#include "app/database/db_manager/local_delete_record_dao.h"
#include "app/database/db_manager/sync_merge_by_id.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_chapter_history_dao.h"
#include "app/database/db_manager/write_day_record_dao.h"
#include "app/database/db_manager/write_juan_dao.h"

#include <QSet>

using platform::Result;
using platform::Status;
using B = WriteBookBox_;
using BookCondition = platform::objectstore::QueryCondition<WriteBookBox>;

namespace write_book_dao_cpp {


// Rows with isTop come first, then the hand order, then the creation time, which settles equal
// sortIndex values. Such ties are normal in lists that span levels, because each level numbers its
// own rows from 0.
Result<QList<WriteBookBox>> findShelfOrder(const BookCondition& condition, unsigned createTimeDirection = dao::kAsc)
{
    return dao::box<WriteBookBox>()
        .query(condition)
        .order(B::isTop, dao::kDesc)
        .order(B::sortIndex, dao::kAsc)
        .order(B::createTime, createTimeDirection)
        .find();
}

// The rows of one shelf level that match the condition, in shelf order. A row without a stored
// parent, or whose parent category is gone, belongs to the top (0) only: listing it at every level
// would let it be moved or deleted from inside any category.
Result<QList<WriteBookBox>> findAtLevel(const BookCondition& condition, qint64 pid)
{
    if (pid != 0)
        return findShelfOrder(condition && B::pid.equals(pid));
    // The query cannot tell whether a parent still exists, so the top level reads the matching
    // rows of all levels and narrows them in memory.
    LET(categoryIds, dao::box<WriteBookBox>().query(B::isType.equals(true)).findIds());
    const QSet<qint64> categories(categoryIds.begin(), categoryIds.end());
    LET(rows, findShelfOrder(condition));
    QList<WriteBookBox> top;
    for (WriteBookBox& row : rows) {
        // A row with pid 7 is listed at the top when no category has id 7. That includes the case
        // where 7 is a book, since the set holds only rows with isType.
        if (row.pid == 0 || !categories.contains(row.pid))
            top.append(std::move(row));
    }
    return top;
}

// A new book or category row; books and categories start with updateTime 0.
WriteBookBox newShelfRow(qint64 id, const QString& name, qint64 pid, bool isType)
{
    WriteBookBox row;
    row.id = id;
    row.name = name;
    row.pid = pid;
    row.isType = isType;
    row.createTime = ToolsClock::currentTimeMillis();
    row.updateTime = 0;
    row.lastFloatingId = 0;
    row.lastFixRightId = 0;
    row.lastFixLeftId = 0;
    return row;
}

// The default content of a new book: outline items, then the volume and its first chapter.
const char16_t* const kDefaultOutline[] = {u"作品设定", u"作品大纲", u"角色设定", u"灵感记录"};

} // namespace write_book_dao_cpp

using namespace write_book_dao_cpp;

Result<bool> WriteBookDao::addBook(const QString& name, const QString& author, const QString& picUrl,
                                   const QString& label, const QString& description, qint64 pid)
{
    bool created = false;
    TRY(dao::inTransaction([&]() -> Status {
        WriteBookBox book = newShelfRow(ToolsClock::nanoTime(), name, pid, false);
        book.author = author;
        book.picUrl = picUrl;
        book.label = label;
        book.description = description;
        // Counted before the put, so the new row does not count itself: with three rows at 0, 1
        // and 2 it gets 3 and goes last.
        LET(sortIndex, countWithTypeAndPid(pid));
        book.sortIndex = sortIndex;
        LET(savedId, dao::box<WriteBookBox>().put(book));
        dao::stampEditTime();
        // This ends the lambda with success while created is still false, so the caller gets false
        // and not an error, and no default content is written.
        if (savedId < 1)
            return Status::success();

        // The six ids are shared out by offset: t to t + 3 for the outline items, t + 4 for the
        // volume and t + 5 for its first chapter. Adding an outline item means allocating more ids
        // and moving the later offsets.
        const qint64 t = ToolsClock::allocateIds(6);
        for (int i = 0; i < 4; ++i) {
            // The outline items carry -1 in the place where the first chapter below carries the
            // volume's id, t + 4.
            TRY(WriteChapterDao::addChapter(book.id, -1, t + i, 0, true, false,
                                                QString::fromUtf16(kDefaultOutline[i]), QString()));
        }
        TRY(WriteJuanDao::addJuan(book.id, WriteJuanDao::kDefaultJuanName, t + 4));
        TRY(WriteChapterDao::addChapter(book.id, t + 4, t + 5, 0, false, false, QStringLiteral("第1章"), QString()));
        TRY(CardTypeDao::addCardType(QStringLiteral("角色"), book.id));
        TRY(WriteDayRecordDao::addBookCount());
        created = true;
        return Status::success();
    }));
    // Reached only when the transaction succeeded, so a failed creation leaves the remembered
    // author alone. addShelfRow takes its author from here.
    if (created)
        dao::context().setAuthor(author);
    return created;
}

Result<qint64> WriteBookDao::addBookType(const QString& name, qint64 pid)
{
    return addShelfRow(name, pid, true);
}

Result<qint64> WriteBookDao::importBook(const QString& name, qint64 pid)
{
    return addShelfRow(name, pid, false);
}

Result<qint64> WriteBookDao::addShelfRow(const QString& name, qint64 pid, bool isType)
{
    WriteBookBox row = newShelfRow(ToolsClock::nanoTime(), name, pid, isType);
    row.author = dao::context().author();
    TRY(dao::inTransaction([&]() -> Status {
        LET(sortIndex, countWithTypeAndPid(pid));
        row.sortIndex = sortIndex;
        TRY(dao::box<WriteBookBox>().put(row));
        // An imported book counts as a new book of the day; a category does not.
        return isType ? Status::success() : WriteDayRecordDao::addBookCount();
    }));
    dao::stampEditTime();
    return row.id;
}

Result<std::optional<WriteBookBox>> WriteBookDao::getBookById(qint64 id)
{
    return dao::box<WriteBookBox>().get(id);
}

Result<QList<WriteBookBox>> WriteBookDao::getAll(bool createTimeDescending)
{
    return dao::box<WriteBookBox>()
        .query()
        .order(B::isTop, dao::kDesc)
        .order(B::sortIndex, dao::kAsc)
        .order(B::createTime, createTimeDescending ? dao::kDesc : dao::kAsc)
        .find();
}

Result<QList<WriteBookBox>> WriteBookDao::getAllWithPid(qint64 pid)
{
    // findAtLevel has to be given a condition to join with the level; this one passes every row
    // with a nonzero id.
    return findAtLevel(B::id.notEquals(0), pid);
}

Result<QList<WriteBookBox>> WriteBookDao::getAllType(qint64 excludeId, qint64 pid)
{
    // Only this one id is left out. Categories below it can still be listed at their own level,
    // and update refuses a move into them.
    return findAtLevel(B::isType.equals(true) && B::id.notEquals(excludeId), pid);
}

Result<QList<WriteBookBox>> WriteBookDao::getAllHasJuan()
{
    // Decided by the volumes stored now, not by the stored juanCount: that count is brought up to
    // date only when a book's volume list is loaded, so a new, imported or synced book would be
    // missing here and a book whose volumes went would be offered without one to pick.
    LET(juans, dao::box<WriteJuanBox>().query().find());
    QSet<qint64> bookIds;
    for (const WriteJuanBox& juan : juans)
        bookIds.insert(juan.bookId);
    // A volume whose book is no longer stored adds an id that matches nothing. Among equal
    // sortIndex values the newest book comes first.
    return findShelfOrder(B::isType.equals(false) && B::id.oneOf(QList<qint64>(bookIds.cbegin(), bookIds.cend())),
                          dao::kDesc);
}

Result<QList<WriteBookBox>> WriteBookDao::search(const QString& text, qint64 pid)
{
    // Without a text this lists one level, categories included. With a text pid plays no part:
    // books of the whole shelf match by name, author or label, and categories are left out.
    LET(rows, text.isEmpty()
              ? findAtLevel(B::id.notEquals(0), pid)
              : findShelfOrder(B::isType.equals(false)
                               && (B::name.contains(text, Qt::CaseInsensitive)
                                   || B::author.contains(text, Qt::CaseInsensitive)
                                   || B::label.contains(text, Qt::CaseInsensitive))));
    auto box = dao::box<WriteBookBox>();
    for (WriteBookBox& row : rows) {
        // childCount covers direct children of both kinds, childBookCount the books at every
        // depth. A category with one book and one subcategory of two books gets 2 and 3. Both are
        // set on the returned rows only.
        LET(children, box.query(B::pid.equals(row.id)).count());
        row.childCount = children;
        if (row.isType) {
            LET(books, countChildBookQty(row.id));
            row.childBookCount = books;
        }
    }
    return rows;
}

Result<qint64> WriteBookDao::count()
{
    return dao::box<WriteBookBox>().query(B::isType.equals(false)).count();
}

Result<qint64> WriteBookDao::countWithTypeAndPid(qint64 pid)
{
    // Books and categories are counted together, so both kinds share one run of sortIndex values
    // within a level.
    return dao::box<WriteBookBox>().query(B::pid.equals(pid)).count();
}

Result<qint64> WriteBookDao::countChildBookQty(qint64 id)
{
    auto box = dao::box<WriteBookBox>();
    // The tree is walked with a list of pending categories instead of recursion. Should stored
    // pids form a ring, visited lets each category in only once, so the walk ends and no book is
    // counted twice.
    QSet<qint64> visited{id};
    QList<qint64> pending{id};
    qint64 books = 0;
    while (!pending.isEmpty()) {
        const qint64 category = pending.takeLast();
        LET(n, box.query(B::pid.equals(category) && B::isType.equals(false)).count());
        books += n;
        LET(subCategories, box.query(B::pid.equals(category) && B::isType.equals(true)).findIds());
        for (qint64 sub : subCategories) {
            if (!visited.contains(sub)) {
                visited.insert(sub);
                pending.append(sub);
            }
        }
    }
    return books;
}

Status WriteBookDao::resetUnsetPid()
{
    auto box = dao::box<WriteBookBox>();
    // Neither updateTime nor the edit stamp is touched, so filling in a missing pid does not pass
    // for an edit.
    LET(rows, box.query(B::pid.isNull()).find());
    if (rows.isEmpty())
        return Status::success();
    // A row read without a pid already holds 0; storing it writes that 0.
    return box.putMany(rows);
}

Result<bool> WriteBookDao::existPicUrl(const QString& picUrl)
{
    LET(n, dao::box<WriteBookBox>().query(B::picUrl.equals(picUrl)).count());
    return n > 0;
}

Status WriteBookDao::update(const WriteBookBox* book)
{
    if (!book)
        return Status::success();
    auto box = dao::box<WriteBookBox>();
    if (book->isType && book->pid != 0) {
        // Walk up from the new parent; reaching the category itself means a move into itself.
        QSet<qint64> visited;
        // Moving category 5 under 8 while 8 lies in 5: current is 8, then the stored pid of 8,
        // which is 5, and the move is refused. The walk also stops at the top, at a missing parent
        // and at an id already seen, so a ring among other categories cannot hold it forever.
        qint64 current = book->pid;
        while (current != 0 && !visited.contains(current)) {
            if (current == book->id)
                return platform::Error{kCannotMoveIntoItself};
            visited.insert(current);
            LET(parent, box.get(current));
            if (!parent)
                break;
            current = parent->pid;
        }
    }
    WriteBookBox row = *book;
    TRY(box.put(row));
    dao::stampEditTime();
    return Status::success();
}

Status WriteBookDao::putAll(QList<WriteBookBox> books)
{
    if (books.isEmpty())
        return Status::success();
    TRY(dao::box<WriteBookBox>().putMany(books));
    dao::stampEditTime();
    return Status::success();
}

Status WriteBookDao::saveSortOrder(const QList<qint64>& ids)
{
    auto box = dao::box<WriteBookBox>();
    QList<WriteBookBox> rows;
    const qint64 now = ToolsClock::currentTimeMillis();
    TRY(dao::inTransaction([&]() -> Status {
        for (int i = 0; i < ids.size(); ++i) {
            // Read again inside the transaction, so only the place and updateTime change and the
            // other fields keep what is stored now.
            LET(row, box.get(ids.at(i)));
            // A skipped id still uses up its number: for ids 4, 9 and 6 with 9 gone, 4 gets 0 and
            // 6 gets 2. The gap does no harm, since only the order of the values counts.
            if (!row)
                continue;
            row->sortIndex = i;
            row->updateTime = now;
            rows.append(std::move(*row));
        }
        return rows.isEmpty() ? Status::success() : box.putMany(rows);
    }));
    // rows lives outside the lambda for this test: when none of the ids is stored, nothing was
    // written and no stamp is due.
    if (!rows.isEmpty())
        dao::stampEditTime();
    return Status::success();
}

Status WriteBookDao::deleteBook(qint64 id)
{
    // A failure in one step undoes them all, so a book never loses only part of its content. Rows
    // whose pid is this id are not touched; with their parent gone, findAtLevel lists them at the
    // top.
    return dao::inTransaction([&]() -> Status {
        TRY(dao::box<WriteBookBox>().remove(id));
        TRY(WriteJuanDao::deleteOfBook(id));
        TRY(WriteChapterDao::deleteOfBook(id));
        TRY(WriteChapterHistoryDao::deleteOfBook(id));
        TRY(LocalDeleteRecordDao::addRecord(id));
        TRY(FuBiDao::deleteOfBook(id));
        TRY(CardTypeDao::deleteOfBook(id));
        return CardDao::deleteOfBook(id);
    });
}

platform::Status WriteBookDao::syncAll(QList<WriteBookBox> remote)
{
    return SyncMergeById::merge(std::move(remote));
}
