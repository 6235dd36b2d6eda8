#pragma once
// Marks set on passages of a chapter's text: a title, a note, a colour and a done state. The
// passage is found again through a loose pattern built from the marked text (see
// RecordHelpers::markPattern, which rebuilds it rather than trusting a stored one).
#include "app/database/tables/fu_bi_box.h"
#include "platform/core/result.h"

#include <QList>
#include <QString>
#include <optional>

class FuBiDao {
public:
    // Every mark (the backup's list).
    static platform::Result<QList<FuBiBox>> getAllFuBis();
    // A new open mark on the passage; the passage is stored as selected (untrimmed).
    static platform::Status addBiaoJi(const QString& relativeContent, const QString& content, qint64 bookId,
                                      qint64 chapterId, const std::optional<QString>& textColor,
                                      const QString& title);
    // The book's marks whose note or passage hold the text (all without one), with their chapter's
    // name and number: open ones first, then by chapter number (reversed with the chapter tree).
    static platform::Result<QList<FuBiBox>> getAllFuBisByBookId(qint64 bookId, const QString& text);
    // The chapter's open marks: sortIndex, updateTime and createTime, each descending.
    static platform::Result<QList<FuBiBox>> getAllFuBisByChapterIdTodo(qint64 chapterId);
    static platform::Result<std::optional<FuBiBox>> getFuBiById(qint64 id);
    static platform::Status update(const FuBiBox& mark);
    // Removes the mark with a delete record.
    static platform::Status deleteFuBi(qint64 id);
    // Removes every mark of the book with a delete record for each, and one holding the book's id.
    static platform::Status deleteOfBook(qint64 bookId);

    // Merges another device's rows (matched by id; the newer updateTime wins).
    static platform::Status syncAll(QList<FuBiBox> remote);
};
