#pragma once
// Inspiration notes, linked to a book or to none (bookId 0). A deleted note goes to the recycle
// bin, where no list shows it; it leaves only with the clearing of the delete records.
#include "app/database/tables/note_box.h"
#include "platform/core/result.h"

#include <QList>
#include <QString>
#include <optional>

class NoteDao {
public:
    // Every note, trashed ones included (the backup's list).
    static platform::Result<QList<NoteBox>> getAllNotes();
    static platform::Status addNote(const QString& content, const std::optional<QString>& bgColor, qint64 bookId);
    // The live top-level notes of the book (of every book with allBooks), filtered by colour and
    // text when given: open first, pinned first, newest change first. Notes whose done flag is
    // absent get 0 stored first (without the edit stamp).
    static platform::Result<QList<NoteBox>> getAllNotesByPid(qint64 bookId, bool allBooks,
                                                             const QString& bgColor, const QString& text);
    static platform::Status update(const NoteBox& note);
    // Into the recycle bin.
    static platform::Status deleteNote(NoteBox note);
    // Every trashed note, without delete records (only the clearing of the delete records).
    static platform::Status deleteAllLogicDeleted();
    // Notes created in [start, end] (ms), in every delete state.
    static platform::Result<qint64> getCountByCreateTime(qint64 start, qint64 end);

    // Merges another device's rows (matched by id; the newer updateTime wins).
    static platform::Status syncAll(QList<NoteBox> remote);
};
