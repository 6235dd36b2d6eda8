/*
 * Keeps the volumes of a book: it adds, lists, renames, removes, searches and merges their rows.
 * Changes that touch more than one row or table run in a transaction, and the edit time is stamped
 * after it has succeeded. Loading a book with getAllByBookId is also a write, since it recounts
 * the chapters and corrects stored counters, but it leaves the edit time alone. A row that is gone
 * is treated as success by the methods that change a single volume, so late calls from the
 * interface do no harm.
 */
#include "app/database/db_manager/write_juan_dao.h"

#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/local_delete_record_dao.h"
#include "app/database/db_manager/order_changes.h"
#include "app/database/db_manager/row_labels.h"
#include "app/database/db_manager/sync_merge_by_id.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_day_record_dao.h"
#include "app/database/tables/write_book_box.h"

using platform::Result;
using platform::Status;
using J = WriteJuanBox_;

Result<qint64> WriteJuanDao::addJuan(qint64 bookId, const QString& name, std::optional<qint64> juanId)
{
    auto box = dao::box<WriteJuanBox>();
    WriteJuanBox juan;
    juan.id = juanId ? *juanId : ToolsClock::nanoTime();
    juan.bookId = bookId;
    juan.name = name;
    juan.createTime = ToolsClock::currentTimeMillis();
    juan.updateTime = ToolsClock::currentTimeMillis();
    juan.expand = true;
    // The count, the new row and the day counter belong together: if one step fails, the volume is
    // not left half added and the edit time is not stamped.
    TRY(dao::inTransaction([&]() -> Status {
        LET(n, box.query(J::bookId.equals(bookId)).count());
        // Places count from 0, so the count is the next place: a book with three volumes gives the
        // new one 3.
        juan.sortIndex = n;
        TRY(box.put(juan));
        return WriteDayRecordDao::addJuanCount();
    }));
    dao::stampEditTime();
    return juan.id;
}

Result<QList<WriteJuanBox>> WriteJuanDao::getAllByBookId(qint64 bookId, bool descending, WriteChapterDao::Text text)
{
    const unsigned dir = descending ? dao::kDesc : dao::kAsc;
    auto box = dao::box<WriteJuanBox>();
    QList<WriteJuanBox> juans;
    TRY(dao::inTransaction([&]() -> Status {
        // createTime orders volumes that share a sortIndex, which can occur because addJuan
        // numbers by count while deleteJuan does not renumber the rest. Both keys take the same
        // direction, so descending is the exact reverse unless both are equal.
        LET(found, box.query(J::bookId.equals(bookId)).order(J::sortIndex, dir).order(J::createTime, dir).find());
        juans = std::move(found);
        // Only counters that the recount changed are written: a load of an unchanged book writes
        // nothing.
        QList<WriteJuanBox> recounted;
        qint64 bookChars = 0, bookWords = 0, bookChapters = 0;
        for (WriteJuanBox& juan : juans) {
            LET(chapters, WriteChapterDao::getAllChapterByJuanId(juan.id, descending, text));
            qint64 chars = 0, words = 0;
            for (const WriteChapterBox& chapter : chapters) {
                chars += chapter.charCount;
                words += chapter.textCount;
            }
            const qint64 count = chapters.size();
            // The updateTime is left as it is, so a recount does not make this row look newer than
            // another device's edit when rows are merged.
            if (juan.chapterCount != count || juan.charCount != chars || juan.textCount != words) {
                juan.chapterCount = count;
                juan.charCount = chars;
                juan.textCount = words;
                // Copied before the chapters are attached below, so the row to be stored does not
                // carry them along.
                recounted.append(juan);
            }
            juan.chapters = std::move(chapters);
            bookChars += chars;
            bookWords += words;
            bookChapters += count;
        }
        TRY(box.putMany(recounted));
        auto books = dao::box<WriteBookBox>();
        LET(book, books.get(bookId));
        // A missing book is no error: the volumes are still returned, and no book row is created.
        if (book && (book->charCount != bookChars || book->textCount != bookWords ||
                     book->chapterCount != bookChapters || book->juanCount != juans.size())) {
            book->charCount = bookChars;
            book->textCount = bookWords;
            book->chapterCount = bookChapters;
            book->juanCount = juans.size();
            TRY(books.put(*book));
        }
        return Status::success();
    }));
    return juans;
}

// Reads the volumes without chapters and without a recount, so the counters are those last stored.
Result<QList<WriteJuanBox>> WriteJuanDao::getOnlyJuan(qint64 bookId)
{
    return dao::box<WriteJuanBox>().query(J::bookId.equals(bookId)).order(J::sortIndex, dao::kAsc).order(J::createTime, dao::kAsc).find();
}

// Spans all books. Since sortIndex starts from 0 in each book, volumes of different books come
// mixed.
Result<QList<WriteJuanBox>> WriteJuanDao::getAll()
{
    return dao::box<WriteJuanBox>().query().order(J::sortIndex, dao::kAsc).find();
}

Status WriteJuanDao::renameJuan(qint64 id, const QString& name)
{
    auto box = dao::box<WriteJuanBox>();
    LET(juan, box.get(id));
    if (!juan)
        return Status::success();
    juan->name = name;
    juan->updateTime = ToolsClock::currentTimeMillis();
    TRY(box.put(*juan));
    dao::stampEditTime();
    return Status::success();
}

// Unlike renameJuan this leaves updateTime alone, so folding a volume does not win over a real
// edit in a merge by updateTime.
Status WriteJuanDao::updateJuanExpanded(qint64 id, bool expand)
{
    auto box = dao::box<WriteJuanBox>();
    LET(juan, box.get(id));
    if (!juan)
        return Status::success();
    juan->expand = expand;
    TRY(box.put(*juan));
    dao::stampEditTime();
    return Status::success();
}

// The row, the day counter and the delete record change together; a removal without its record
// could be undone by the next sync. The volume's chapters are not touched here.
Status WriteJuanDao::deleteJuan(qint64 id)
{
    TRY(dao::inTransaction([&]() -> Status {
        TRY(dao::box<WriteJuanBox>().remove(id));
        TRY(WriteDayRecordDao::deleteJuanCount());
        return LocalDeleteRecordDao::addRecord(id);
    }));
    dao::stampEditTime();
    return Status::success();
}

Status WriteJuanDao::deleteOfBook(qint64 bookId)
{
    TRY(LocalDeleteRecordDao::removeMatching(J::bookId.equals(bookId)));
    dao::stampEditTime();
    return Status::success();
}

Result<qint64> WriteJuanDao::importJuanByName(qint64 bookId)
{
    LET(id, addJuan(bookId, kDefaultJuanName));
    dao::stampEditTime();
    return id;
}

namespace write_juan_dao_cpp {

// Takes the list by value so that the rows can be moved into the result. The input order is kept.
Result<QList<WriteJuanBox>> labelJuans(QList<WriteJuanBox> juans)
{
    RowLabels labels;
    QList<WriteJuanBox> found;
    found.reserve(juans.size());
    for (WriteJuanBox& juan : juans) {
        LET(bookName, labels.bookName(juan.bookId));
        if (!bookName)
            continue;   // its book is gone: not shown, and not removed by a search
        juan.bookName = bookName;
        found.append(std::move(juan));
    }
    return found;
}

} // namespace write_juan_dao_cpp

Result<QList<WriteJuanBox>> WriteJuanDao::search(const QString& text)
{
    // An empty text is contained in every name, so without this check it would list all volumes.
    if (text.isEmpty())
        return QList<WriteJuanBox>();
    LET(juans, dao::box<WriteJuanBox>().query(J::name.contains(text)).order(J::sortIndex, dao::kAsc).find());
    return write_juan_dao_cpp::labelJuans(std::move(juans));
}

Result<QList<WriteJuanBox>> WriteJuanDao::searchWithBookId(const QString& text, qint64 bookId)
{
    if (text.isEmpty())
        return QList<WriteJuanBox>();
    LET(juans, dao::box<WriteJuanBox>()
                       .query(J::name.contains(text) && J::bookId.equals(bookId))
                       .order(J::sortIndex, dao::kAsc)
                       .find());
    return write_juan_dao_cpp::labelJuans(std::move(juans));
}

// Stores the rows as given, updateTime included, so a caller that changed a row sets the time
// itself. An empty list does not stamp the edit time.
Status WriteJuanDao::putAll(QList<WriteJuanBox> juans)
{
    if (juans.isEmpty())
        return Status::success();
    TRY(dao::box<WriteJuanBox>().putMany(juans));
    dao::stampEditTime();
    return Status::success();
}

platform::Status WriteJuanDao::syncAll(QList<WriteJuanBox> remote)
{
    return SyncMergeById::merge(std::move(remote));
}

// The empty callback adds nothing to what the shared dao::applyOrderChanges does with a change.
Result<QList<WriteJuanBox>> WriteJuanDao::applyOrderChanges(const QList<OrderChange>& changes)
{
    return dao::applyOrderChanges<WriteJuanBox>(changes, [](WriteJuanBox&, const OrderChange&) {});
}
