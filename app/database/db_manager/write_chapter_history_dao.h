#pragma once
// Saved earlier versions of a chapter's title and text. They stay on this device: not backed up,
// not merged, and none of these operations stamps the edit time.
#include "app/database/tables/write_chapter_history_box.h"
#include "app/utils/write_count_util.h"
#include "platform/core/result.h"

#include <QList>
#include <functional>
#include <optional>

class QObject;
namespace platform::objectstore {
struct AsideChanges;
}

class WriteChapterHistoryDao {
public:
    // Keeps a version unless the content is empty or equals the newest version (title and text);
    // then pushes out the oldest version when the chapter holds more than the history size.
    // `counts`: the content's, where the caller keeps them (see Version).
    static platform::Status addHistory(qint64 bookId, qint64 chapterId, const QString& title,
                                       const QString& content, qint64 lastScrollY, qint64 lastSelection,
                                       std::optional<WriteTextCountUtil::Counts> counts = std::nullopt);
    // What addHistory keeps of a chapter.
    struct Version {
        qint64 bookId = 0;
        qint64 chapterId = 0;
        QString title;
        QString content;
        qint64 lastScrollY = 0;
        qint64 lastSelection = 0;
        // The content's counts where the caller keeps them (the editor counts as the author
        // types); absent, they are counted here.
        std::optional<WriteTextCountUtil::Counts> counts = std::nullopt;
    };
    // Keeps the versions in order, each exactly as addHistory would (the same ids and times, the
    // same versions left out and pushed out), in one transaction: the chapters' stored versions
    // are read in a few queries without their texts, and a stored text is compared in the store,
    // only where a title matches, instead of a round of queries per version (a merge keeps
    // thousands).
    static platform::Status addHistories(const QList<Version>& versions);
    // What addHistories writes for the versions, read and decided but not written: the versions
    // kept, each with its id, and the stored ones they push out.
    struct Writes {
        QList<WriteChapterHistoryBox> added;
        QList<qint64> pushedOut;
        bool isEmpty() const { return added.isEmpty() && pushedOut.isEmpty(); }
        // Adds these writes to a write on the store's own thread (Store::writeAside).
        void appendTo(platform::objectstore::AsideChanges& changes) const;
    };
    static platform::Result<Writes> planHistories(const QList<Version>& versions);
    // Writes what planHistories decided, in one transaction.
    static platform::Status addPlanned(const Writes& writes);
    // Writes what planHistories decided on the store's own thread, in one transaction; `done`
    // gets the outcome on this thread unless `context` is gone by then.
    static void addAside(const Writes& writes, QObject* context, std::function<void(platform::Status)> done);
    // The chapter's versions, oldest first.
    static platform::Result<QList<WriteChapterHistoryBox>> getAll(qint64 chapterId);
    // The same without their texts and previews, as the history list shows them: a long
    // chapter's hundred versions are hundreds of megabytes of text. Never write one back.
    static platform::Result<QList<WriteChapterHistoryBox>> getListed(qint64 chapterId);
    static platform::Result<std::optional<WriteChapterHistoryBox>> getHistoryById(qint64 id);
    // The first 200 UTF-16 units of the text (one fewer when that would split a surrogate pair).
    static QString getPreviewContent(const QString& text);

    static platform::Status deleteHistory(qint64 id);
    static platform::Status deleteOfChapter(qint64 chapterId);
    // Removes the book's versions and writes one delete record holding the book's id.
    static platform::Status deleteOfBook(qint64 bookId);
    // Re-points the chapter's versions to another book; nothing is written when it has none.
    static platform::Status moveToBookId(qint64 chapterId, qint64 bookId);

    static constexpr qsizetype kPreviewLength = 200;
};
