/*
 * Stores chapters and outline rows, moves them between volumes and into the recycle bin, deletes
 * them and reads them back for lists and totals. A typical write fills in a whole row, puts it in
 * the box, announces it through ChapterChangeNotifier and stamps the edit time, which comes last
 * so that a failed put leaves no stamp. Saves by the author pass through stepVersion, whose
 * version and times later decide which device's copy wins at a sync. List reads go through
 * chooseText before the query runs and cutPreviews after it, so their rows may lack columns and
 * must not be put back whole. The conditions at the top are shared by the queries and decide which
 * rows count as live.
 */
#include "app/database/db_manager/write_chapter_dao.h"

#include "app/database/db_manager/chapter_change_notifier.h"
#include "app/database/db_manager/chapter_number_order.h"
#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/local_delete_record_dao.h"
#include "app/database/db_manager/open_chapter_editor.h"
#include "app/database/db_manager/row_labels.h"
#include "app/database/db_manager/write_chapter_history_dao.h"
#include "app/database/db_manager/write_day_record_dao.h"
#include "app/utils/tools_util.h"
#include "app/utils/write_count_util.h"

#include <QPointer>
#include <algorithm>

using platform::Result;
using platform::Status;
using C = WriteChapterBox_;
using ChapterCondition = platform::objectstore::QueryCondition<WriteChapterBox>;

namespace write_chapter_dao_cpp {


// Matches only rows whose flag is stored as false. A row with no stored flag is not equal to
// false, so it drops out here and is found only through the variant below.
ChapterCondition notTrashed() { return C::isDelete.equals(false); }
ChapterCondition notTrashedOrUnset() { return C::isDelete.equals(false) || C::isDelete.isNull(); }
// Used by the totals. Outline rows are left out, and a chapter without a stored delete flag still
// counts as live. The either-or part comes from its own function, so it stays one group when
// joined to the isGang test.
ChapterCondition liveChapters() { return C::isGang.equals(false) && notTrashedOrUnset(); }

// The counters summed by the totals.
constexpr platform::objectstore::LongProperty<WriteChapterBox> chapterChars{&WriteChapterBox::charCount};
constexpr platform::objectstore::LongProperty<WriteChapterBox> chapterWords{&WriteChapterBox::textCount};
// The texts stored after the chapter's text: reading either walks every page of that text.
constexpr platform::objectstore::StringProperty<WriteChapterBox> editedBy{&WriteChapterBox::lastEditedBy};
constexpr platform::objectstore::StringProperty<WriteChapterBox> conflictHint{&WriteChapterBox::hintText};

} // namespace write_chapter_dao_cpp

using namespace write_chapter_dao_cpp;

// ---- Creating and saving -------------------------------------------------------------------

Status WriteChapterDao::addTextChapters(const QList<TextChapter>& chapters, qint64 bookId, qint64 juanId,
                                        const std::function<qint64(qsizetype, const QString&)>& sortIndexOf)
{
    // One call reserves as many ids as there are chapters, and the rows take them in order: a base
    // of 500 and three chapters give 500, 501 and 502.
    const qint64 base = ToolsClock::allocateIds(chapters.size());
    const qint64 now = ToolsClock::currentTimeMillis();
    QList<WriteChapterBox> rows;
    rows.reserve(chapters.size());
    QList<QByteArray> contentsUtf8;
    contentsUtf8.reserve(chapters.size());
    for (qsizetype i = 0; i < chapters.size(); ++i) {
        // Appended for every chapter, even when empty, because putAll pairs these entries with the
        // rows by position.
        contentsUtf8.append(chapters[i].bodyUtf8);
        WriteChapterBox row;
        row.id = base + i;
        row.bookId = bookId;
        row.juanId = juanId;
        row.name = chapters[i].title;
        row.content = chapters[i].body;
        row.createTime = now;
        // Zero stands for never edited: getLastEditChapter and getRecentEdit leave such rows out,
        // so freshly imported chapters do not show up as recent work.
        row.updateTime = 0;
        if (const auto& counts = chapters[i].counts) {
            row.charCount = counts->chars;
            row.textCount = counts->words;
        } else {
            row.charCount = WriteTextCountUtil::charCount(row.content);
            row.textCount = WriteTextCountUtil::textCount(row.content);
        }
        row.sortIndex = sortIndexOf(i, row.name);
        row.enable = true;
        rows.append(std::move(row));
    }
    // The rows go in first. If storing them fails, the error is returned here and today's count
    // does not rise.
    TRY(putAll(std::move(rows), contentsUtf8));
    return WriteDayRecordDao::addChapterCountByQty(chapters.size());
}

Status WriteChapterDao::addChapter(qint64 bookId, qint64 juanId, qint64 id, qint64 pid, bool isGang, bool isType,
                                   const QString& name, const QString& content, std::optional<qint64> sortIndex)
{
    auto box = dao::box<WriteChapterBox>();
    WriteChapterBox row;
    row.id = id;
    row.bookId = bookId;
    row.juanId = juanId;
    row.pid = pid;
    row.isGang = isGang;
    row.isType = isType;
    row.name = name;
    row.content = content;
    row.lastSelection = 0;
    // The indent has to be in place before the counts are taken, so that they describe the text
    // that is really stored. The caret position 2 lies just behind the two ideographic spaces.
    if (content.isEmpty() && dao::context().isFormatIndent()) {
        row.content = QStringLiteral("\u3000\u3000");
        row.lastSelection = 2;
    }
    row.charCount = WriteTextCountUtil::charCount(row.content);
    row.textCount = WriteTextCountUtil::textCount(row.content);
    // Counting the siblings, putting the row and raising the day's count form one transaction, so
    // the position is still right when the row is written and the count does not rise without a
    // new row.
    Status saved = dao::inTransaction([&]() -> Status {
        if (sortIndex) {
            row.sortIndex = *sortIndex;
        } else {
            // For an outline row the siblings are all live outline rows of the book, whatever
            // folder they are in; for a chapter they are the live chapters of its volume.
            const ChapterCondition siblings = isGang ? (C::bookId.equals(bookId) && C::isGang.equals(true))
                                              : (C::juanId.equals(juanId) && C::isGang.equals(false));
            LET(n, box.query(siblings && notTrashed()).count());
            // Positions start at 0, so the number of siblings is the next free one: three rows
            // numbered 0 to 2 give the new row 3.
            row.sortIndex = n;
        }
        row.createTime = ToolsClock::currentTimeMillis();
        row.updateTime = 0;
        row.isDelete = false;
        row.isMarkdown = false;
        row.enable = true;
        TRY(box.put(row));
        ChapterChangeNotifier::instance().announce(row);
        return WriteDayRecordDao::addChapterCount();
    });
    TRY(saved);
    dao::stampEditTime();
    return Status::success();
}

// The record is changed in place, so afterwards the caller holds the same version and times as the
// store. With needUpdateEditTime false the row is stored exactly as given and neither its version
// nor the edit time moves.
Status WriteChapterDao::update(WriteChapterBox* record, bool needUpdateEditTime)
{
    if (!record)
        return Status::success();
    if (needUpdateEditTime)
        stepVersion(*record);
    TRY(dao::box<WriteChapterBox>().put(*record));
    ChapterChangeNotifier::instance().announce(*record);
    if (needUpdateEditTime)
        dao::stampEditTime();
    return Status::success();
}

Status WriteChapterDao::updatePlaceInText(qint64 id, qint64 lastSelection, std::optional<qint64> lastScrollY)
{
    using platform::objectstore::LongProperty;
    auto box = dao::box<WriteChapterBox>();
    return dao::inTransaction([&]() -> Status {
        // The text is left out of the read, so the row's content is empty from here on. Putting
        // this row whole would wipe the stored chapter; only putOnly with named columns may write
        // it.
        LET(rows, box.query(LongProperty<WriteChapterBox>(&WriteChapterBox::id).equals(id)).without(C::content).find());
        if (rows.isEmpty())
            return Status::success();
        WriteChapterBox& row = rows.front();
        // Nothing to store when both are where they were stored: SQLite writes a row whole for any
        // column changed, a long chapter's text with it, and this runs each time the window loses
        // the focus.
        if (row.lastSelection == lastSelection && (!lastScrollY || row.lastScrollY == *lastScrollY))
            return Status::success();
        // Names the columns to write. The scroll column joins only when the caller gave a value,
        // otherwise the stored scroll stays as it is.
        QList<platform::objectstore::Property<WriteChapterBox>> written{
            LongProperty<WriteChapterBox>(&WriteChapterBox::lastSelection)};
        row.lastSelection = lastSelection;
        if (lastScrollY) {
            row.lastScrollY = *lastScrollY;
            written.append(LongProperty<WriteChapterBox>(&WriteChapterBox::lastScrollY));
        }
        LET(kept, box.putOnly(row, written));
        // Announced only when putOnly reports that the row was kept. Listeners get it without its
        // text and must not take the empty content for the chapter's.
        if (kept)
            ChapterChangeNotifier::instance().announce(row);
        return Status::success();
    });
}

void WriteChapterDao::updateAside(WriteChapterBox record, platform::objectstore::AsideChanges alongside,
                                  QObject* context, std::function<void(Result<WriteChapterBox>)> done)
{
    // The step is made on this method's own copy before the write is queued. That one copy is then
    // written, announced and handed to done, so all three agree, and after a failed write the
    // caller's record still has its old version.
    stepVersion(record);
    // The write is announced and stamped even when the caller is gone by then (an editor closed
    // while its chapter was written): the notifier lives as long as the process.
    ChapterChangeNotifier& notifier = ChapterChangeNotifier::instance();
    // QPointer turns null when the object is destroyed, which is how the callback learns that the
    // caller is gone.
    QPointer<QObject> caller(context);
    using ChapterBox = platform::objectstore::Box<WriteChapterBox>;
    // The chapter first: the answer's id is its own.
    alongside.puts.insert(alongside.puts.begin(), ChapterBox::asidePut(record));
    dao::store().writeAside(std::move(alongside), &notifier,
                            [&notifier, caller, record, done = std::move(done)](Result<qint64> written) {
                                // On an error nothing is announced or stamped, since the stored
                                // chapter has not changed; only a caller that still exists hears
                                // of it.
                                if (!written.ok()) {
                                    if (caller)
                                        done(platform::Error{written.error()});
                                    return;
                                }
                                notifier.announce(record);
                                dao::stampEditTime();
                                if (caller)
                                    done(record);
                            });
}

// Changes the record in memory only; the caller has to put it afterwards. It should run once per
// save, because each call raises the version by one.
void WriteChapterDao::stepVersion(WriteChapterBox& record)
{
    record.lastEditedBy = kLastEditedBy;
    const qint64 now = ToolsClock::currentTimeMillis();
    // Example: with the last upload at 100 and a start of editing at 80, a save at 150 sets the
    // start to 150. The next save at 170 finds 150, which is not before 100, and leaves it, so the
    // field keeps the first save of the round.
    const qint64 lastUpload = dao::context().lastBackupTimeCloud();
    // The first save after the last upload marks when this round of editing began.
    if (lastUpload < now && record.lastStartEditTime < lastUpload)
        record.lastStartEditTime = now;
    record.version += 1;
    record.updateTime = ToolsClock::currentTimeMillis();
}

Result<QList<WriteChapterBox>> WriteChapterDao::replaceInTexts(const QList<qint64>& ids, const QString& find,
                                                               const QString& replacement,
                                                               const QSet<qint64>& heldBack)
{
    QList<WriteChapterBox> changed;
    // An empty search text would match at every position, so it ends here with no changed
    // chapters.
    if (find.isEmpty())
        return changed;
    bool written = false;
    auto box = dao::box<WriteChapterBox>();
    TRY(dao::inTransaction([&]() -> Status {
        for (qint64 id : ids) {
            // Each row is read whole inside the transaction, so the replacement works on the text
            // as stored now, and the later put writes back the other columns unchanged.
            LET(row, box.get(id));
            if (!row)
                continue;
            QString text = row->content;
            text.replace(find, replacement, Qt::CaseSensitive);
            if (text == row->content)
                continue;
            row->content = std::move(text);
            // A held-back chapter is returned with its new text but keeps its old counts, version
            // and times, as nothing of it is stored here. The pane that shows it has to take over
            // the text and save it.
            if (!heldBack.contains(id)) {
                row->charCount = WriteTextCountUtil::charCount(row->content);
                row->textCount = WriteTextCountUtil::textCount(row->content);
                stepVersion(*row);
                TRY(box.put(*row));
                ChapterChangeNotifier::instance().announce(*row);
                // Tells a real write from a mere change in memory: when all changed chapters are
                // held back, the edit time is not stamped.
                written = true;
            }
            changed.append(std::move(*row));
        }
        return Status::success();
    }));
    if (written)
        dao::stampEditTime();
    return changed;
}

// Stores the rows with the versions and times they carry; a caller that wants them raised must do
// so first. The empty list returns early, so it neither announces nor stamps anything, which
// resetCharCount relies on.
Status WriteChapterDao::putAll(QList<WriteChapterBox> records, const QList<QByteArray>& contentsUtf8)
{
    if (records.isEmpty())
        return Status::success();
    using platform::objectstore::Utf8Text;
    // Holds one list per record, in the same order. An empty list means that the store converts
    // that record's content itself; otherwise the single entry ties the ready bytes to the content
    // column by its property id.
    QList<QList<Utf8Text>> prepared;
    prepared.reserve(contentsUtf8.size());
    const quint32 content = C::content.id();
    for (const QByteArray& utf8 : contentsUtf8)
        prepared.append(utf8.isEmpty() ? QList<Utf8Text>() : QList<Utf8Text>{Utf8Text{content, utf8}});
    TRY(dao::box<WriteChapterBox>().putMany(records, prepared));
    ChapterChangeNotifier::instance().announce(records);
    dao::stampEditTime();
    return Status::success();
}

// Reads the whole row because put writes every column, the text included. The version and update
// time move so that the new name can win at a sync, while the editing device and the start of
// editing stay as they were.
Status WriteChapterDao::renameChapter(qint64 id, const QString& name)
{
    auto box = dao::box<WriteChapterBox>();
    LET(row, box.get(id));
    if (!row)
        return Status::success();
    row->name = name;
    row->version += 1;
    row->updateTime = ToolsClock::currentTimeMillis();
    TRY(box.put(*row));
    ChapterChangeNotifier::instance().announce(*row);
    dao::stampEditTime();
    return Status::success();
}

Status WriteChapterDao::resetCharCount()
{
    // Read and written in one transaction; only rows whose counts were wrong are written (and only
    // then is the edit time stamped), so a second recount writes nothing.
    return dao::inTransaction([&]() -> Status {
        // Rows without a stored isType are treated as chapters or items, and only outline folders
        // are left out. There is no test of isDelete, so binned rows are recounted too.
        LET(rows, dao::box<WriteChapterBox>().query(C::isType.equals(false) || C::isType.isNull()).find());
        QList<WriteChapterBox> changed;
        for (WriteChapterBox& row : rows) {
            const qint64 chars = WriteTextCountUtil::charCount(row.content);
            const qint64 words = WriteTextCountUtil::textCount(row.content);
            if (chars == row.charCount && words == row.textCount)
                continue;
            // Only the two counts change. Version and update time stay, so a recount does not pass
            // for an edit by the author when devices are merged.
            row.charCount = chars;
            row.textCount = words;
            changed.append(std::move(row));
        }
        return putAll(std::move(changed));
    });
}

Status WriteChapterDao::resetPid()
{
    auto box = dao::box<WriteChapterBox>();
    LET(rows, box.query(C::isGang.equals(true) && notTrashed() && C::pid.isNull()).find());
    // After the first repair the query finds nothing, and returning here keeps later starts from
    // stamping the edit time without a change.
    if (rows.isEmpty())
        return Status::success();
    for (WriteChapterBox& row : rows)
        row.pid = 0;
    TRY(box.putMany(rows));
    ChapterChangeNotifier::instance().announce(rows);
    dao::stampEditTime();
    return Status::success();
}

// ---- Moving and deleting -------------------------------------------------------------------

Status WriteChapterDao::moveToJuan(qint64 id, qint64 bookId, qint64 juanId)
{
    auto box = dao::box<WriteChapterBox>();
    LET(row, box.get(id));
    if (!row)
        return Status::success();
    // Has to be compared before bookId is overwritten, or the move would always look like one
    // within the same book and the history would stay behind.
    const bool bookChanged = row->bookId != bookId;
    row->bookId = bookId;
    row->juanId = juanId;
    row->version += 1;
    row->updateTime = ToolsClock::currentTimeMillis();
    // The row and its history versions change book together; if moving the history fails, the
    // chapter is not left in a book that its versions do not belong to.
    TRY(dao::inTransaction([&]() -> Status {
        TRY(box.put(*row));
        ChapterChangeNotifier::instance().announce(*row);
        if (bookChanged)
            return WriteChapterHistoryDao::moveToBookId(id, bookId);
        return Status::success();
    }));
    dao::stampEditTime();
    return Status::success();
}

// The caller's rows are updated in place and written whole, so they must have been read with their
// text; rows from a list without texts would store empty chapters.
Status WriteChapterDao::batchMoveToJuan(QList<WriteChapterBox>& records, qint64 bookId, qint64 juanId)
{
    if (records.isEmpty())
        return Status::success();
    TRY(dao::inTransaction([&]() -> Status {
        for (WriteChapterBox& row : records) {
            // Checked for each row, since the records may come from different books and only those
            // that change book need their history moved.
            const bool bookChanged = row.bookId != bookId;
            row.bookId = bookId;
            row.juanId = juanId;
            row.updateTime = ToolsClock::currentTimeMillis();
            if (bookChanged)
                TRY(WriteChapterHistoryDao::moveToBookId(row.id, bookId));
        }
        TRY(dao::box<WriteChapterBox>().putMany(records));
        ChapterChangeNotifier::instance().announce(records);
        return Status::success();
    }));
    dao::stampEditTime();
    return Status::success();
}

namespace write_chapter_dao_cpp {

// Trashing keeps the row and only marks it. The raised version, say from 4 to 5, lets the move win
// over another device's copy still at 4, and deleteTime lets the bin order its rows. The caller
// still has to put the row.
void markTrashed(WriteChapterBox& row, qint64 now)
{
    row.isDelete = true;
    row.deleteTime = now;
    row.updateTime = now;
    row.version += 1;
}

} // namespace write_chapter_dao_cpp

Status WriteChapterDao::moveToTrash(qint64 id)
{
    auto box = dao::box<WriteChapterBox>();
    LET(row, box.get(id));
    if (row) {
        markTrashed(*row, ToolsClock::currentTimeMillis());
        TRY(box.put(*row));
        ChapterChangeNotifier::instance().announce(*row);
    }
    // Done even when the row was not found, so that no tab stays open for a chapter that is gone.
    // There may be no open editor, hence the test for null.
    if (OpenChapterEditor* editor = dao::context().openChapterEditor())
        editor->removeTag(id, false);
    dao::stampEditTime();
    return Status::success();
}

Status WriteChapterDao::batchMoveToTrashWithEntity(QList<WriteChapterBox>& records)
{
    if (records.isEmpty())
        return Status::success();
    // Taken once, so all chapters binned together share the same time of deletion.
    const qint64 now = ToolsClock::currentTimeMillis();
    for (WriteChapterBox& row : records)
        markTrashed(row, now);
    TRY(dao::box<WriteChapterBox>().putMany(records));
    ChapterChangeNotifier::instance().announce(records);
    dao::stampEditTime();
    return Status::success();
}

Status WriteChapterDao::deleteChapter(qint64 id)
{
    // History, row, day count and delete record go in one transaction. The delete record must not
    // be missing once the row is gone, or another device's copy could come back at the next sync.
    TRY(dao::inTransaction([&]() -> Status {
        TRY(WriteChapterHistoryDao::deleteOfChapter(id));
        TRY(dao::box<WriteChapterBox>().remove(id));
        TRY(WriteDayRecordDao::deleteChapterCount());
        ChapterChangeNotifier::instance().announceRemoved({id});
        return LocalDeleteRecordDao::addRecord(id);
    }));
    dao::stampEditTime();
    return Status::success();
}

Status WriteChapterDao::deleteOfBook(qint64 bookId)
{
    // Each row gets a delete record, so that another device's copy does not come back without
    // its book.
    TRY(dao::inTransaction([&]() -> Status {
        // The ids are collected before the removal, because afterwards the same query would find
        // nothing to announce. The condition names only the book, so outline rows and binned rows
        // are included.
        LET(ids, dao::box<WriteChapterBox>().query(C::bookId.equals(bookId)).findIds());
        TRY(LocalDeleteRecordDao::removeMatching(C::bookId.equals(bookId)));
        ChapterChangeNotifier::instance().announceRemoved(ids);
        return Status::success();
    }));
    dao::stampEditTime();
    return Status::success();
}

// ---- Reading -------------------------------------------------------------------------------

Result<std::optional<WriteChapterBox>> WriteChapterDao::getChapterById(qint64 id)
{
    return dao::box<WriteChapterBox>().get(id);
}

Result<bool> WriteChapterDao::exist(qint64 id)
{
    return dao::box<WriteChapterBox>().contains(id);
}

Result<QList<WriteChapterBox>> WriteChapterDao::getAllChapter(qint64 bookId)
{
    // Sets no order, so a caller that needs one has to sort the chapters itself.
    return dao::box<WriteChapterBox>().query(C::bookId.equals(bookId) && C::isGang.equals(false) && notTrashed()).find();
}

namespace write_chapter_dao_cpp {

// The query's chapters in the order chosen in the preferences.
Result<QList<WriteChapterBox>> inChosenOrder(platform::objectstore::Query<WriteChapterBox>& query, bool descending)
{
    // Applies to each sort key alike, so for hand order a descending list also reverses the
    // chapters that share a sortIndex.
    const unsigned dir = descending ? dao::kDesc : dao::kAsc;
    switch (dao::context().chapterSortType()) {
    case 0:
        return query.order(C::sortIndex, dir).order(C::createTime, dir).find();
    case 1: {
        // By the number in the name. Sorting by a key keeps the order consistent whatever the
        // names hold; equal keys keep their creation order.
        LET(rows, query.order(C::createTime, dir).find());
        // Each key travels with the index of its row, so the sort moves small pairs instead of
        // whole chapters with their texts.
        QList<std::pair<ChapterNumberOrder::Key, qsizetype>> keys;
        keys.reserve(rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i)
            keys.append({ChapterNumberOrder::keyOf(rows[i].name), i});
        std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        // Each index occurs once among the keys, so no row is moved from twice.
        QList<WriteChapterBox> sorted;
        sorted.reserve(rows.size());
        for (const auto& key : keys)
            sorted.append(std::move(rows[key.second]));
        // Example: keys 3, 3 and 5, the two 3s created at 10 and 20. Descending reads 20 before
        // 10, the stable sort keeps that and puts 5 last, and the reversal gives 5, then 10, then
        // 20. Chapters with equal keys thus run from older to newer in both directions.
        if (descending)
            std::reverse(sorted.begin(), sorted.end());
        return sorted;
    }
    case 2:
        return query.order(C::createTime, dir).find();
    // Any other stored preference value sorts by the time of the last update.
    default:
        return query.order(C::updateTime, dir).find();
    }
}

} // namespace write_chapter_dao_cpp

Result<QList<WriteChapterBox>> WriteChapterDao::getAllChapterByJuanId(qint64 juanId, bool descending, Text text)
{
    // Kept as a named query because chooseText and inChosenOrder both add to this same object
    // before it is run.
    auto query = dao::box<WriteChapterBox>().query(C::juanId.equals(juanId) && C::isGang.equals(false) && notTrashed());
    chooseText(query, text);
    LET(rows, inChosenOrder(query, descending));
    cutPreviews(rows, text);
    return rows;
}

// Must be called before the find, as it changes which columns the query reads. Text::With leaves
// the query untouched, and those are the only rows that come back complete.
void WriteChapterDao::chooseText(platform::objectstore::Query<WriteChapterBox>& query, Text text)
{
    if (text == Text::With)
        return;
    if (text == Text::Without)
        query.without(C::content);
    if (text == Text::Preview)
        query.startOf(C::content, WriteChapterBox::kPreviewLength);
    // A list shows neither, and SQLite reaches them only through the pages of the text before
    // them: for a volume of long chapters that was half of the list's read.
    query.without(editedBy).without(conflictHint);
}

// Must follow the find. With a limit of 4, four characters outside the basic plane arrive as 8
// code units and are cut to 4; a text that is already shorter stays whole.
void WriteChapterDao::cutPreviews(QList<WriteChapterBox>& rows, Text text)
{
    if (text != Text::Preview)
        return;
    // The store counts characters, the preview UTF-16 code units. N characters are at least N
    // units, so this cut gives exactly the first N units of the whole text.
    for (WriteChapterBox& row : rows)
        row.content.truncate(WriteChapterBox::kPreviewLength);
}

Result<QList<WriteChapterBox>> WriteChapterDao::getAllChapterAndGang()
{
    // No condition at all: chapters, outline items and folders of every book, binned ones too,
    // each with its full text.
    return dao::box<WriteChapterBox>().getAll();
}

Result<qint64> WriteChapterDao::chapterCountOfJuan(qint64 juanId)
{
    // Does not look at isDelete, so binned chapters of the volume count as well and the number can
    // exceed the length of the list from getAllChapterByJuanId.
    return dao::box<WriteChapterBox>().query(C::juanId.equals(juanId) && C::isGang.equals(false)).count();
}

Result<qint64> WriteChapterDao::count()
{
    return dao::box<WriteChapterBox>().query(liveChapters()).count();
}

Result<qint64> WriteChapterDao::charCount()
{
    // Adds up the counts stored with the rows and does not read the texts, so it is as exact as
    // the last save or resetCharCount left them.
    return dao::box<WriteChapterBox>().query(liveChapters()).sum(chapterChars);
}

Result<qint64> WriteChapterDao::textCount()
{
    return dao::box<WriteChapterBox>().query(liveChapters()).sum(chapterWords);
}

Result<qint64> WriteChapterDao::charCountByBook(qint64 bookId)
{
    return dao::box<WriteChapterBox>().query(C::bookId.equals(bookId) && liveChapters()).sum(chapterChars);
}

Result<qint64> WriteChapterDao::textCountByBook(qint64 bookId)
{
    return dao::box<WriteChapterBox>().query(C::bookId.equals(bookId) && liveChapters()).sum(chapterWords);
}

Result<std::optional<WriteChapterBox>> WriteChapterDao::getLastEditChapter()
{
    // Chapters with no update time or with 0 were never edited and are left out, so a store
    // holding only new chapters gives no result.
    return dao::box<WriteChapterBox>()
        .query(C::isGang.equals(false) && notTrashed() && C::updateTime.notNull() && C::updateTime.notEquals(0))
        .order(C::updateTime, dao::kDesc)
        .findFirst();
}

Result<std::optional<WriteChapterBox>> WriteChapterDao::getLastEditChapterOfBook(qint64 bookId)
{
    // Here an update time of 0 is accepted. Descending order puts it after the edited chapters, so
    // a book with only new chapters still yields one of them.
    return dao::box<WriteChapterBox>()
        .query(C::bookId.equals(bookId) && C::isGang.equals(false) && notTrashed())
        .order(C::updateTime, dao::kDesc)
        .findFirst();
}

Result<QList<WriteChapterBox>> WriteChapterDao::getRecentEdit(const QString& text)
{
    // The isType test drops outline folders but keeps outline items, so both chapters and items
    // can appear in the list.
    ChapterCondition condition = C::isType.equals(false) && notTrashed() && C::updateTime.notEquals(0);
    if (!text.isEmpty())
        condition = condition && (C::content.contains(text, Qt::CaseInsensitive) || C::name.contains(text, Qt::CaseInsensitive));
    // Without a search the list previews the start of each text, so only that is read; a search
    // previews the text around its match, anywhere in it.
    const Text read = text.isEmpty() ? Text::Preview : Text::With;
    auto query = dao::box<WriteChapterBox>().query(condition);
    chooseText(query, read);
    // The limit applies after the order, so these are the ten newest matches. Labels are looked up
    // only afterwards, for at most ten rows.
    LET(rows, query.order(C::updateTime, dao::kDesc).limit(10).find());
    cutPreviews(rows, read);
    TRY(fillLabels(rows));
    return rows;
}

// Sets the names on the rows in memory and stores nothing. An error in one lookup ends the loop
// and is returned, so getRecentEdit then fails as a whole instead of giving rows with half of
// their labels.
Status WriteChapterDao::fillLabels(QList<WriteChapterBox>& rows)
{
    RowLabels labels;
    for (WriteChapterBox& row : rows) {
        LET(bookName, labels.bookName(row.bookId));
        LET(juanName, labels.juanName(row.juanId));
        row.bookName = bookName;
        row.juanName = juanName;
    }
    return Status::success();
}
