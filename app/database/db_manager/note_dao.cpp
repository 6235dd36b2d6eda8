/*
 * Stores notes, lists them with optional filters, and moves them to and out of the recycle bin. A
 * note is created live and at the top level; deleteNote only trashes it, and deleteAllLogicDeleted
 * empties the bin for good. Listing is not a pure read: it may first fill in a missing done flag.
 */
#include "app/database/db_manager/note_dao.h"

#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/recycle_bin_support.h"
#include "app/database/db_manager/sync_merge_by_id.h"

using platform::Result;
using platform::Status;
using NoteQ = NoteBox_;
namespace bin = dao::recycle_bin;

Result<QList<NoteBox>> NoteDao::getAllNotes()
{
    return dao::box<NoteBox>().getAll();
}

Status NoteDao::addNote(const QString& content, const std::optional<QString>& bgColor, qint64 bookId)
{
    NoteBox note;
    note.id = ToolsClock::nanoTime();
    note.content = content;
    note.bgColor = bgColor;
    note.bookId = bookId;
    note.isType = 0;
    note.pid = 0;
    note.isTop = 0;
    note.isMarkdown = 0;
    note.sortIndex = 0;
    note.isDone = 0;
    note.isDelete = 0;
    note.createTime = ToolsClock::currentTimeMillis();
    note.updateTime = ToolsClock::currentTimeMillis();
    return bin::saveStamped(note);
}

Result<QList<NoteBox>> NoteDao::getAllNotesByPid(qint64 bookId, bool allBooks, const QString& bgColor,
                                                 const QString& text)
{
    auto box = dao::box<NoteBox>();
    // A stored row without the done flag (from an older device) reads as 0; store that value.
    LET(unset, box.query(NoteQ::isDone.isNull()).find());
    // Has to come before the query below, which sorts by isDone first. The write sets no edit
    // stamp here, as the note means the same as before.
    TRY(box.putMany(unset));

    // Only notes with pid 0 are listed, which is what addNote writes. The filters then add up: a
    // note must match the book, the text and the colour, where an empty colour or allBooks lifts
    // that one limit.
    auto condition = NoteQ::pid.equals(0) && bin::live<NoteBox, NoteQ>();
    if (!allBooks)
        condition = condition && NoteQ::bookId.equals(bookId);
    condition = bin::withText(condition, text, {NoteQ::content});
    if (!bgColor.isEmpty())
        condition = condition && NoteQ::bgColor.equals(bgColor);
    // The done state outranks isTop: an open note with isTop 0 comes before a done one with isTop
    // 1. Within equal flags the latest change leads.
    return box.query(condition)
        .order(NoteQ::isDone, dao::kAsc)
        .order(NoteQ::isTop, dao::kDesc)
        .order(NoteQ::updateTime, dao::kDesc)
        .order(NoteQ::createTime, dao::kDesc)
        .find();
}

Status NoteDao::update(const NoteBox& note)
{
    return bin::saveStamped(note);
}

Status NoteDao::deleteNote(NoteBox note)
{
    QList<NoteBox> one{std::move(note)};
    TRY(bin::trash(one));
    dao::stampEditTime();
    return Status::success();
}

Status NoteDao::deleteAllLogicDeleted()
{
    // Leaves no delete records on purpose: LocalDeleteRecordDao::clearAll calls this just after
    // forgetting them all, and new ones would undo that. The edit stamp is left to that caller as
    // well.
    return bin::removeWithoutRecords(bin::trashed<NoteBox, NoteQ>());
}

Result<qint64> NoteDao::getCountByCreateTime(qint64 start, qint64 end)
{
    return dao::box<NoteBox>().query(NoteQ::createTime.between(start, end)).count();
}

Status NoteDao::syncAll(QList<NoteBox> remote)
{
    return SyncMergeById::merge(std::move(remote));
}
