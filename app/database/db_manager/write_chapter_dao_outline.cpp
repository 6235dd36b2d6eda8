// WriteChapterDao: the outline lists and moves, the two recycle bins and the searches.
#include "app/database/db_manager/write_chapter_dao.h"

#include "app/database/db_manager/chapter_change_notifier.h"
#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/local_delete_record_dao.h"
#include "app/database/db_manager/open_chapter_editor.h"
#include "app/database/db_manager/row_labels.h"
#include "app/database/db_manager/write_chapter_history_dao.h"

#include <QSet>

using platform::Result;
using platform::Status;
using C = WriteChapterBox_;
using ChapterCondition = platform::objectstore::QueryCondition<WriteChapterBox>;

namespace write_chapter_dao_outline_cpp {


// Folders and items both pass, since isType is not tested here. Callers that want one kind add
// that condition themselves.
ChapterCondition liveOutline() { return C::isGang.equals(true) && C::isDelete.equals(false); }

// Rows that share a sortIndex are ordered by createTime. Whole rows are read, text included.
Result<QList<WriteChapterBox>> findInHandOrder(const ChapterCondition& condition)
{
    return dao::box<WriteChapterBox>().query(condition).order(C::sortIndex, dao::kAsc).order(C::createTime, dao::kAsc).find();
}

// The caller picks the case rule: getAllGangSearch asks for an exact match, while the other
// searches and the bins ignore case.
ChapterCondition nameOrContent(const QString& text, Qt::CaseSensitivity cs)
{
    return C::name.contains(text, cs) || C::content.contains(text, cs);
}

// The trashed chapters or outline items whose name or text holds `text` (every one for none).
ChapterCondition trashed(const QString& text, bool isGang)
{
    // Folders are left out through isType, so the bins list only items. deleteAllTrashGangOrNot
    // uses the same three conditions and must stay in step, or emptying a bin would remove other
    // rows than the bin shows.
    ChapterCondition condition = C::isType.equals(false) && C::isDelete.equals(true) && C::isGang.equals(isGang);
    // A row whose content is null stays listed whatever the search text is.
    if (!text.isEmpty())
        condition = condition && (C::content.isNull() || nameOrContent(text, Qt::CaseInsensitive));
    return condition;
}

// Labels the found rows and leaves out those whose book no longer exists. Nothing is removed:
// a search only reads.
Result<QList<WriteChapterBox>> labelFound(QList<WriteChapterBox> rows, bool withJuanName)
{
    RowLabels labels;
    QList<WriteChapterBox> found;
    found.reserve(rows.size());
    for (WriteChapterBox& row : rows) {
        LET(bookName, labels.bookName(row.bookId));
        if (!bookName)
            continue;
        row.bookName = bookName;
        // Chapter searches ask for this label. Outline searches pass false and leave juanName as
        // it was read.
        if (withJuanName) {
            LET(juanName, labels.juanName(row.juanId));
            row.juanName = juanName;
        }
        found.append(std::move(row));
    }
    return found;
}

} // namespace write_chapter_dao_outline_cpp

using namespace write_chapter_dao_outline_cpp;

// Runs one count query per folder in the list, so the cost grows with the folders and not with the
// items.
Status WriteChapterDao::fillChildCounts(QList<WriteChapterBox>& rows)
{
    // Only folders hold rows; an item counts none without a query of its own.
    auto box = dao::box<WriteChapterBox>();
    for (WriteChapterBox& row : rows) {
        if (!row.isType) {
            row.childCount = 0;
            continue;
        }
        // Counts direct live children only. A folder with two live items, one trashed item and a
        // subfolder holding five items gets 3.
        LET(n, box.query(C::pid.equals(row.id) && liveOutline()).count());
        row.childCount = n;
    }
    return Status::success();
}

// Lists one level of the outline, and also repairs: rows found under the folder with another
// bookId are corrected both in the returned list and in the store. Reading a list can therefore
// write rows and announce them.
Result<QList<WriteChapterBox>> WriteChapterDao::getAllGang(qint64 bookId, qint64 pid, Text text)
{
    // Inside a folder the parent alone decides, so a row with a wrong bookId is still found and
    // can be repaired below. At the top level pid is 0 in every book, so there the book has to be
    // tested as well.
    const ChapterCondition level = pid != 0 ? C::pid.equals(pid) : (C::bookId.equals(bookId) && C::pid.equals(0));
    auto query = dao::box<WriteChapterBox>().query(level && liveOutline());
    chooseText(query, text);
    LET(rows, query.order(C::sortIndex, dao::kAsc).order(C::createTime, dao::kAsc).find());
    cutPreviews(rows, text);
    TRY(fillChildCounts(rows));
    // Rows listed inside a folder carry the book under which the folder is listed. The rows are
    // written as stored, so that a list read without text never writes an empty one.
    QList<qint64> misplaced;
    for (WriteChapterBox& row : rows) {
        if (row.bookId != bookId) {
            row.bookId = bookId;
            misplaced.append(row.id);
        }
    }
    if (!misplaced.isEmpty()) {
        // The listed rows may hold no text or only a preview by now, so the full rows are read
        // again by id. Only bookId changes on them; version and updateTime stay as stored.
        LET(repaired, getStoredByIds(misplaced));
        for (WriteChapterBox& row : repaired)
            row.bookId = bookId;
        TRY(dao::box<WriteChapterBox>().putMany(repaired));
        ChapterChangeNotifier::instance().announce(repaired);
    }
    return rows;
}

// Lists the folders of one level, leaving out excludeId. Unlike getAllGang it tests bookId at
// every level, so a subfolder with a wrong bookId is missing here until getAllGang has listed its
// parent and repaired it.
Result<QList<WriteChapterBox>> WriteChapterDao::getAllGangType(qint64 bookId, qint64 pid, qint64 excludeId)
{
    LET(rows, findInHandOrder(C::bookId.equals(bookId) && C::isType.equals(true) && C::id.notEquals(excludeId)
                                  && C::pid.equals(pid) && liveOutline()));
    TRY(fillChildCounts(rows));
    return rows;
}

// Searches the items of the whole book, whatever folder they are in. Unlike searchGangWithBookId
// it matches case, does not stop early on an empty text and adds no book label. As only items are
// found, fillChildCounts just sets each count to 0.
Result<QList<WriteChapterBox>> WriteChapterDao::getAllGangSearch(qint64 bookId, const QString& text)
{
    LET(rows, findInHandOrder(C::bookId.equals(bookId) && C::isType.equals(false) && liveOutline()
                                  && nameOrContent(text, Qt::CaseSensitive)));
    TRY(fillChildCounts(rows));
    return rows;
}

// True also when the candidate is the folder itself. If 9 lies in 8 and 8 in 5, asking for folder
// 5 and candidate 9 visits 9, 8, 5 and answers true. Reaching pid 0 or a parent that no longer
// exists answers false.
Result<bool> WriteChapterDao::isInsideFolder(qint64 folderId, qint64 candidate)
{
    // Walks up from the candidate; the visited set ends the walk on a cycle that came from sync.
    auto box = dao::box<WriteChapterBox>();
    QSet<qint64> visited;
    qint64 current = candidate;
    while (current != 0 && !visited.contains(current)) {
        if (current == folderId)
            return true;
        visited.insert(current);
        LET(row, box.get(current));
        if (!row)
            break;
        current = row->pid;
    }
    return false;
}

// One transaction covers the row and everything moveGang takes along, so a failure halfway does
// not leave a folder split between two books. The set of moved ids starts empty for each move and
// is shared by the whole recursion.
Status WriteChapterDao::moveGangToType(WriteChapterBox& row, qint64 bookId, qint64 pid)
{
    QSet<qint64> moved;
    return dao::inTransaction([&]() { return moveGang(row, bookId, pid, moved); });
}

Status WriteChapterDao::moveGang(WriteChapterBox& row, qint64 bookId, qint64 pid, QSet<qint64>& moved)
{
    // These cases end quietly with success and write nothing: a row outside the outline, a folder
    // put into itself, a row already in place, and a row this move has handled before. During the
    // recursion a child already in the target book stops here too, and its own contents are not
    // visited.
    if (!row.isGang || pid == row.id || (pid == row.pid && bookId == row.bookId) || moved.contains(row.id))
        return Status::success();
    // A folder placed below one of its own descendants would form a loop that no walk from the top
    // level reaches.
    LET(intoItself, isInsideFolder(row.id, pid));
    if (intoItself)
        return Status::success();
    moved.insert(row.id);
    // Has to be compared before the next line overwrites the old book.
    const bool bookChanged = row.bookId != bookId;
    row.bookId = bookId;
    row.pid = pid;
    row.updateTime = ToolsClock::currentTimeMillis();
    // The row is stored as the caller passed it, so it must carry its full text and not a preview.
    TRY(dao::box<WriteChapterBox>().put(row));
    ChapterChangeNotifier::instance().announce(row);
    // Within the same book the contents need no change, because they hang on the folder by pid and
    // follow it. Across books each row below needs the new bookId, and an item's history has to go
    // with it.
    if (bookChanged) {
        if (!row.isType) {
            TRY(WriteChapterHistoryDao::moveToBookId(row.id, bookId));
        } else {
            // A folder takes its live contents along; trashed rows stay in the old book.
            LET(children, dao::box<WriteChapterBox>().query(C::pid.equals(row.id) && liveOutline()).find());
            // Each child keeps its own pid, so the shape of the folder stays the same and only the
            // book changes.
            for (WriteChapterBox& child : children)
                TRY(moveGang(child, bookId, child.pid, moved));
        }
    }
    dao::stampEditTime();
    return Status::success();
}

// Returns the rows below the folder without the folder itself, trashed ones included, with parents
// ahead of their contents. If folder 1 holds item 2 and folder 3, and 3 holds item 4, the result
// is 2, 3, 4.
Result<QList<WriteChapterBox>> WriteChapterDao::getGangSubtree(qint64 folderId)
{
    // Level by level; the visited set ends the walk on a cycle that came from sync.
    auto box = dao::box<WriteChapterBox>();
    QList<WriteChapterBox> below;
    QSet<qint64> visited{folderId};
    QList<qint64> level{folderId};
    while (!level.isEmpty()) {
        QList<qint64> next;
        for (qint64 parent : level) {
            LET(children, findInHandOrder(C::pid.equals(parent) && C::isGang.equals(true)));
            for (WriteChapterBox& child : children) {
                if (visited.contains(child.id))
                    continue;
                visited.insert(child.id);
                // The id is taken before the row is moved into the result below.
                if (child.isType)
                    next.append(child.id);
                below.append(std::move(child));
            }
        }
        level = std::move(next);
    }
    return below;
}

// Removes a folder in one of two ways. LiftUp hands its direct children to the folder's parent;
// otherwise each item at any depth goes to the bin and the subfolders are deleted with the folder.
// An id that is not an outline folder changes nothing and counts as success.
Status WriteChapterDao::deleteGangType(qint64 folderId, FolderRows rows)
{
    auto box = dao::box<WriteChapterBox>();
    LET(folder, box.get(folderId));
    if (!folder || !folder->isGang || !folder->isType)
        return Status::success();
    const qint64 now = ToolsClock::currentTimeMillis();
    // A row that changes place is a new version, so the place travels with sync.
    auto placeUnder = [&](WriteChapterBox& row) {
        row.pid = folder->pid;
        row.updateTime = now;
        row.version += 1;
    };
    // Kept outside the transaction, because the editor tags are closed only after it has
    // succeeded.
    QList<qint64> binned;
    TRY(dao::inTransaction([&]() -> Status {
        QList<WriteChapterBox> changed;
        QList<qint64> folders;
        if (rows == FolderRows::LiftUp) {
            // Trashed children are lifted as well, so they do not keep the pid of a deleted
            // folder. Deeper rows stay untouched, since they hang on a subfolder that moves as a
            // whole.
            LET(children, findInHandOrder(C::pid.equals(folderId) && C::isGang.equals(true)));
            // After the rows of the parent, as a new row would go.
            LET(base, box.query(C::bookId.equals(folder->bookId) && liveOutline()).count());
            for (WriteChapterBox& child : children) {
                placeUnder(child);
                child.bookId = folder->bookId;
                // The count covers the live rows of the whole book. With 12 of them, three
                // children get 12, 13 and 14, in their former order.
                child.sortIndex = base++;
                changed.append(std::move(child));
            }
        } else {
            LET(below, getGangSubtree(folderId));
            for (WriteChapterBox& row : below) {
                if (row.isType) {
                    folders.append(row.id);
                    continue;
                }
                // An item already in the bin keeps its own deleteTime, and thus its place in the
                // bin, but still gets the new parent below.
                if (!row.isDelete) {
                    row.isDelete = true;
                    row.deleteTime = now;
                    binned.append(row.id);
                }
                // Restored from the bin, it comes back where the folder stood.
                placeUnder(row);
                changed.append(std::move(row));
            }
        }
        if (!changed.isEmpty()) {
            TRY(box.putMany(changed));
            ChapterChangeNotifier::instance().announce(changed);
        }
        // Deleted only after the items were stored under the new parent, so no item of the subtree
        // points to these folders any more.
        for (qint64 id : std::as_const(folders))
            TRY(deleteChapter(id));
        return deleteChapter(folderId);
    }));
    // As for one item sent to the bin: the open editor closes their tags without saving.
    if (OpenChapterEditor* editor = dao::context().openChapterEditor())
        for (qint64 id : std::as_const(binned))
            editor->removeTag(id, false);
    return Status::success();
}

// Lists a bin with the latest deletion first and fills the labels. getTrashList is the lighter
// form: a few properties, no labels and no text.
Result<QList<WriteChapterBox>> WriteChapterDao::getTrashGangOrNot(const QString& text, bool isGang, Text content)
{
    auto query = dao::box<WriteChapterBox>().query(trashed(text, isGang));
    chooseText(query, content);
    LET(rows, query.order(C::deleteTime, dao::kDesc).find());
    cutPreviews(rows, content);
    TRY(fillLabels(rows));
    return rows;
}

namespace write_chapter_dao_outline_cpp {

// Only what the store's index of trashed chapters holds: without a search text, the list is read
// from the index alone.
platform::objectstore::Query<WriteChapterBox> trashList(const QString& text, bool isGang)
{
    auto query = dao::box<WriteChapterBox>().query(trashed(text, isGang));
    query.only({C::name, C::charCount, C::textCount, C::deleteTime}).order(C::deleteTime, dao::kDesc);
    return query;
}

} // namespace write_chapter_dao_outline_cpp

Result<QList<WriteChapterBox>> WriteChapterDao::getTrashList(const QString& text, bool isGang)
{
    return trashList(text, isGang).find();
}

void WriteChapterDao::findTrashList(const QString& text, bool isGang, QObject* context,
                                    std::function<void(Result<QList<WriteChapterBox>>)> done)
{
    // Each list searches on a line of its own: one list's search never replaces another's.
    const QByteArray line = (isGang ? "trashedOutline:" : "trashedChapters:") + QByteArray::number(quintptr(context));
    // The line name holds the kind of bin and the address of context, so a repeated search from
    // the same context for the same bin uses the same line.
    trashList(text, isGang).findAside(line, context, std::move(done));
}

// Ids without a stored row are simply absent from the result, so a caller must not expect an entry
// for each id it passed.
Result<QHash<qint64, QString>> WriteChapterDao::previewsOf(const QList<qint64>& ids)
{
    QHash<qint64, QString> previews;
    if (ids.isEmpty())
        return previews;
    auto query = dao::box<WriteChapterBox>().query(C::id.oneOf(ids));
    chooseText(query, Text::Preview);
    LET(rows, query.find());
    cutPreviews(rows, Text::Preview);
    previews.reserve(rows.size());
    for (WriteChapterBox& row : rows)
        previews.insert(row.id, std::move(row.content));
    return previews;
}

Status WriteChapterDao::deleteAllTrashGangOrNot(bool isGang)
{
    auto box = dao::box<WriteChapterBox>();
    TRY(dao::inTransaction([&]() -> Status {
        // The ids are collected first because the histories, the removal, the notice and the
        // delete records all work from the same list.
        LET(ids, box.query(C::isType.equals(false) && C::isDelete.equals(true) && C::isGang.equals(isGang)).findIds());
        for (qint64 id : ids)
            TRY(WriteChapterHistoryDao::deleteOfChapter(id));
        TRY(box.removeMany(ids));
        ChapterChangeNotifier::instance().announceRemoved(ids);
        // Written in the same transaction as the removal, so a row is never gone without its
        // delete record.
        return LocalDeleteRecordDao::addRecords(ids);
    }));
    dao::stampEditTime();
    return Status::success();
}

Result<QList<WriteChapterBox>> WriteChapterDao::searchChapterWithBookId(const QString& text, qint64 bookId,
                                                                       bool searchTitle)
{
    if (text.isEmpty())
        return QList<WriteChapterBox>();
    // With searchTitle a hit in the name or the text counts; without it, only the text does.
    const ChapterCondition matches = searchTitle ? nameOrContent(text, Qt::CaseInsensitive)
                                          : C::content.contains(text, Qt::CaseInsensitive);
    LET(rows, findInHandOrder(C::bookId.equals(bookId) && C::isGang.equals(false) && C::isDelete.equals(false)
                                  && matches));
    return labelFound(std::move(rows), true);
}

Result<QList<WriteChapterBox>> WriteChapterDao::searchChapterGlobal(const QString& text)
{
    // An empty text means no search, not a list of every chapter.
    if (text.isEmpty())
        return QList<WriteChapterBox>();
    LET(rows, findInHandOrder(C::isGang.equals(false) && C::isDelete.equals(false)
                                  && nameOrContent(text, Qt::CaseInsensitive)));
    return labelFound(std::move(rows), true);
}

Result<QList<WriteChapterBox>> WriteChapterDao::searchGangWithBookId(const QString& text, qint64 bookId)
{
    if (text.isEmpty())
        return QList<WriteChapterBox>();
    LET(rows, findInHandOrder(C::bookId.equals(bookId) && C::isType.equals(false) && liveOutline()
                                  && nameOrContent(text, Qt::CaseInsensitive)));
    return labelFound(std::move(rows), false);
}

Result<QList<WriteChapterBox>> WriteChapterDao::searchGangGlobal(const QString& text)
{
    if (text.isEmpty())
        return QList<WriteChapterBox>();
    LET(rows, findInHandOrder(C::isType.equals(false) && liveOutline() && nameOrContent(text, Qt::CaseInsensitive)));
    return labelFound(std::move(rows), false);
}

// Looks through at most `rows` rows per call and returns the hits among them. An empty list
// therefore does not mean the end: the caller goes on with the same slices until slices.done is
// set.
Result<QList<WriteChapterBox>> WriteChapterDao::searchNextSlice(SearchSlices& slices, int rows)
{
    // At zero the position would never advance and the search would not end.
    rows = std::max(1, rows);
    if (slices.done || slices.text.isEmpty()) {
        slices.done = true;
        return QList<WriteChapterBox>();
    }
    ChapterCondition scope = slices.outline ? C::isType.equals(false) && liveOutline()
                                            : C::isGang.equals(false) && C::isDelete.equals(false);
    auto box = dao::box<WriteChapterBox>();
    QList<qint64> ids;
    if (slices.bookId != 0) {
        // The order of the book is read once and kept in slices, so position keeps its meaning
        // when rows are moved or added between two calls.
        if (!slices.bookOrder) {
            LET(order, box.query(C::bookId.equals(slices.bookId) && scope)
                           .order(C::sortIndex, dao::kAsc)
                           .order(C::createTime, dao::kAsc)
                           .order(C::id, dao::kAsc)
                           .findIds());
            slices.bookOrder = std::move(order);
        }
        // The last slice may be shorter. With 250 rows and slices of 100, position goes 100, 200,
        // 250, and the third call sets done.
        ids = slices.bookOrder->mid(slices.position, rows);
        slices.position += ids.size();
        slices.done = slices.position >= slices.bookOrder->size();
    } else {
        // Every book: the next rows after the last one looked at, through the index on sortIndex.
        if (slices.after) {
            const auto [sortIndex, createTime, id] = *slices.after;
            // Continues strictly after the last key. After (5, 100, 7), the row (5, 100, 9) and
            // the row (6, 1, 1) follow, while (5, 90, 20) was passed already. The id decides
            // between rows equal in the other two, so none is repeated or skipped.
            scope = C::sortIndex.greaterOrEqual(sortIndex)
                    && (C::sortIndex.greaterThan(sortIndex) || C::createTime.greaterThan(createTime)
                        || (C::createTime.equals(createTime) && C::id.greaterThan(id)))
                    && scope;
        }
        LET(keys, box.query(scope)
                      .order(C::sortIndex, dao::kAsc)
                      .order(C::createTime, dao::kAsc)
                      .order(C::id, dao::kAsc)
                      .limit(rows)
                      .without(C::content)
                      .without(C::name)
                      .find());
        // A full slice cannot tell whether more rows follow. With exactly 200 rows and slices of
        // 100, a third call finds nothing and ends the search.
        slices.done = keys.size() < rows;
        if (!keys.isEmpty()) {
            const WriteChapterBox& last = keys.last();
            slices.after = std::make_tuple(last.sortIndex, last.createTime, last.id);
        }
        ids.reserve(keys.size());
        for (const WriteChapterBox& key : keys)
            ids.append(key.id);
    }
    if (ids.isEmpty())
        return QList<WriteChapterBox>();
    // The hits among the rows of this slice, in the same order.
    LET(found, box.query(C::id.oneOf(ids) && nameOrContent(slices.text, Qt::CaseInsensitive))
                   .order(C::sortIndex, dao::kAsc)
                   .order(C::createTime, dao::kAsc)
                   .order(C::id, dao::kAsc)
                   .find());
    // Chapters get the juanName label, outline items do not. Hits whose book is gone drop out
    // here, after the position has already moved on.
    return labelFound(std::move(found), !slices.outline);
}
