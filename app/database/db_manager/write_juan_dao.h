#pragma once
// Volumes of a book. Loading a book's volumes with their chapters is also where the counters of
// the volumes and of the book are brought up to date.
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/tables/write_juan_box.h"
#include "platform/core/result.h"

#include <QList>
#include <optional>

class WriteJuanDao {
public:
    static inline const QString kDefaultJuanName = QStringLiteral("默认分卷");

    // Adds a volume after the book's others; the id is `juanId` when given, else a new one.
    static platform::Result<qint64> addJuan(qint64 bookId, const QString& name,
                                            std::optional<qint64> juanId = std::nullopt);
    // The book's volumes in hand order (reversed when descending), each with its live chapters
    // (their text as `text` says); saves the volume and book counters that the recount changed
    // (no edit stamp).
    static platform::Result<QList<WriteJuanBox>> getAllByBookId(qint64 bookId, bool descending,
                                                                WriteChapterDao::Text text = WriteChapterDao::Text::With);
    static platform::Result<QList<WriteJuanBox>> getOnlyJuan(qint64 bookId);
    static platform::Result<QList<WriteJuanBox>> getAll();
    static platform::Status renameJuan(qint64 id, const QString& name);
    static platform::Status updateJuanExpanded(qint64 id, bool expand);
    // Removes the volume with a delete record, so that sync does not bring it back.
    static platform::Status deleteJuan(qint64 id);
    // Removes every volume of the book, each with a delete record.
    static platform::Status deleteOfBook(qint64 bookId);
    // A volume named after the folder, with one chapter per ".txt" file directly inside it, in
    // name order (Tools::entriesInNameOrder). Every file is read before anything is stored, and
    // the volume with its chapters is stored in one transaction.
    static platform::Status importJuan(qint64 bookId, const QString& folder);
    // The two halves of importJuan: reading the folder (files only, no store, so it may run on a
    // worker thread) and storing what was read.
    struct JuanFolder {
        QString name;
        QList<WriteChapterDao::TextChapter> chapters;
    };
    static platform::Result<JuanFolder> readJuanFolder(const QString& folder);
    static platform::Status importJuan(qint64 bookId, const JuanFolder& juan);
    static platform::Result<qint64> importJuanByName(qint64 bookId);
    // Volumes whose name contains the text (exact case), with their book's name; volumes of a
    // book that no longer exists are left out.
    static platform::Result<QList<WriteJuanBox>> search(const QString& text);
    static platform::Result<QList<WriteJuanBox>> searchWithBookId(const QString& text, qint64 bookId);
    static platform::Status putAll(QList<WriteJuanBox> juans);
    // A new place or number of one listed volume.
    struct OrderChange {
        qint64 id = 0;
        qint64 sortIndex = 0;
        std::optional<QString> name;       // the new name, when it changes
        std::optional<qint64> updateTime;  // absent: one over the stored value
    };
    // Applies the changes to the volumes as stored now, in one transaction; a volume no longer
    // stored is skipped, never re-created. Returns the changed volumes as stored (without their
    // chapters); stamps the edit time when something was written.
    static platform::Result<QList<WriteJuanBox>> applyOrderChanges(const QList<OrderChange>& changes);

    // Merges another device's rows (matched by id; the newer updateTime wins).
    static platform::Status syncAll(QList<WriteJuanBox> remote);
};
