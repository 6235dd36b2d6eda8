#pragma once
// Chapters, outline items and outline folders: one record type (WriteChapterBox), three kinds of
// row told apart by isGang and isType. Chapters belong to a volume (juanId); outline rows have
// juanId -1 and form a tree per book through pid (0: the top of the book's outline).
#include "app/database/db_manager/count_info.h"
#include "app/database/tables/write_chapter_box.h"
#include "app/utils/write_count_util.h"
#include "platform/core/result.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>

#include <functional>
#include <optional>
#include <tuple>

class QObject;
namespace platform::objectstore {
struct AsideChanges;
}

namespace platform::objectstore {
template <class R>
class Query;
}

class WriteChapterDao {
public:
    // The platform name that other devices read in lastEditedBy.
    static inline const QString kLastEditedBy = QStringLiteral("Windows");

    // ---- Creating and saving ---------------------------------------------------------------
    // A chapter read from a text file.
    struct TextChapter {
        QString title;
        QString body;
        // The body's counts by WriteTextCountUtil, taken by a reader that runs off the UI thread;
        // absent, the store counts the body itself.
        using Counts = WriteTextCountUtil::Counts;
        std::optional<Counts> counts = std::nullopt;
        // The body in UTF-8, made by that reader too, so the store binds it as it is; empty, the
        // store converts the body itself.
        QByteArray bodyUtf8 = {};
        bool operator==(const TextChapter&) const = default;
    };
    // Stores chapters read from text files as new rows of the volume, in order, with ids from one
    // block of the allocator and no edit time yet, and counts them in today's record. A chapter's
    // counts are the ones it carries, else those of its body; likewise its body's UTF-8.
    // `sortIndexOf(i, title)` gives the i-th one's position.
    static platform::Status addTextChapters(const QList<TextChapter>& chapters, qint64 bookId, qint64 juanId,
                                            const std::function<qint64(qsizetype, const QString&)>& sortIndexOf);
    // Creates a row; an empty content becomes the indent (two ideographic spaces, caret after
    // them) while indenting is on. Without sortIndex the row goes after its live siblings.
    static platform::Status addChapter(qint64 bookId, qint64 juanId, qint64 id, qint64 pid, bool isGang,
                                       bool isType, const QString& name, const QString& content,
                                       std::optional<qint64> sortIndex = std::nullopt);
    // Saves the record. With needUpdateEditTime it first records this device, the first save
    // after the last upload, a new version and updateTime, and then stamps the edit time.
    // A null record does nothing.
    static platform::Status update(WriteChapterBox* record, bool needUpdateEditTime = true);
    // Stores where the author left a chapter whose text did not change: the caret and, when given,
    // the scroll. Only those columns are written, so a chapter of megabytes is neither read nor
    // written whole; the row as stored (without its text) is announced, and the edit time is not
    // stamped. Nothing is written when the chapter is no longer stored.
    static platform::Status updatePlaceInText(qint64 id, qint64 lastSelection, std::optional<qint64> lastScrollY);
    // Saves the record as update does, with a new version, but writes it on the store's own thread
    // (Store::writeAside), in one transaction with `alongside` (a history snapshot of it): for a
    // chapter of megabytes whose write would stop the editor. `done` gets, on this thread, the
    // record as stored (with its text) or the error; the write is announced and the edit time
    // stamped only once it has committed, and `done` is not called when `context` is gone by then.
    static void updateAside(WriteChapterBox record, platform::objectstore::AsideChanges alongside, QObject* context,
                            std::function<void(platform::Result<WriteChapterBox>)> done);
    // `contentsUtf8`, when not empty, holds each record's content already in UTF-8, in order; an
    // empty entry leaves that content to the store to convert.
    static platform::Status putAll(QList<WriteChapterBox> records, const QList<QByteArray>& contentsUtf8 = {});
    // Replaces every occurrence of `find` (plain text, letter case exact) in the stored texts of
    // these chapters, in one transaction. Ids no longer stored are skipped and a text that does not
    // change is not written; each changed chapter is written once with its new counts and one
    // version step (this device, start of editing, version, updateTime), except those held back:
    // an editor pane shows them and its own save stores them. The edit time is stamped once, after
    // the commit, when a chapter was written. Returns the changed chapters with their new text, in
    // the order of `ids`.
    static platform::Result<QList<WriteChapterBox>> replaceInTexts(const QList<qint64>& ids, const QString& find,
                                                                   const QString& replacement,
                                                                   const QSet<qint64>& heldBack = {});
    static platform::Status renameChapter(qint64 id, const QString& name);
    // A new place or number of one listed chapter.
    struct OrderChange {
        qint64 id = 0;
        qint64 sortIndex = 0;
        std::optional<QString> name;       // the new name, when it changes
        bool bumpVersion = false;
        std::optional<qint64> updateTime;  // absent: one over the stored value
    };
    // Applies the changes to the rows as they are stored now, in one transaction, and returns them
    // as stored, without their text. Only the order fields (sortIndex, name, version, updateTime)
    // are read and written: a list read a while ago therefore never writes back an old text, a
    // long volume's texts are not read or written again, and a row no longer stored (deleted for
    // good meanwhile) is skipped, never re-created. Stamps the edit time when something was
    // written.
    static platform::Result<QList<WriteChapterBox>> applyOrderChanges(const QList<OrderChange>& changes);
    // The same, written and then read back on the store's own threads: a drop among thousands of
    // chapters holds up no screen. The rows read back are announced (read again here when a newer
    // change was announced meanwhile, so that no older copy follows it); `done` gets them, or the
    // error (nothing was stored), on this thread unless `context` is gone. Reads of chapters made
    // here meanwhile wait for the write.
    static void applyOrderChangesAside(const QList<OrderChange>& changes, QObject* context,
                                       std::function<void(platform::Result<QList<WriteChapterBox>>)> done);
    // Recomputes the counts of every chapter and outline item (not outline folders) from its text
    // and saves those that differ; nothing else is written or removed.
    static platform::Status resetCharCount();
    // Start-up repair: live outline rows without a stored pid get pid 0.
    static platform::Status resetPid();

    // ---- Moving and deleting ---------------------------------------------------------------
    static platform::Status moveToJuan(qint64 id, qint64 bookId, qint64 juanId);
    static platform::Status batchMoveToJuan(QList<WriteChapterBox>& records, qint64 bookId, qint64 juanId);
    // The rows of these ids as stored now, in the given order; ids no longer stored are left out.
    static platform::Result<QList<WriteChapterBox>> getStoredByIds(const QList<qint64>& ids);
    // Into the recycle bin; the open editor closes the chapter's tab without saving.
    static platform::Status moveToTrash(qint64 id);
    static platform::Status batchMoveToTrashWithEntity(QList<WriteChapterBox>& records);
    // For good, with its history and a delete record.
    static platform::Status deleteChapter(qint64 id);
    // Every row of the book, each with a delete record.
    static platform::Status deleteOfBook(qint64 bookId);

    // ---- Reading ---------------------------------------------------------------------------
    static platform::Result<std::optional<WriteChapterBox>> getChapterById(qint64 id);
    static platform::Result<bool> exist(qint64 id);
    static platform::Result<QList<WriteChapterBox>> getAllChapter(qint64 bookId);
    // Whether a read of many chapters brings their text. Rows read without it (the chapter tree
    // shows names and counts only) hold an empty content, rows read with a preview (the sort page
    // shows the start of each text) only the first WriteChapterBox::kPreviewLength code units of
    // it; neither holds lastEditedBy or hintText, and neither is ever written back: a write goes
    // to the row as stored then.
    enum class Text { With, Without, Preview };
    // The volume's live chapters in the order chosen in the preferences.
    static platform::Result<QList<WriteChapterBox>> getAllChapterByJuanId(qint64 juanId, bool descending,
                                                                          Text text = Text::With);
    static platform::Result<QList<WriteChapterBox>> getAllChapterAndGang();
    static platform::Result<qint64> chapterCountOfJuan(qint64 juanId);
    static platform::Result<qint64> count();
    static platform::Result<qint64> charCount();
    static platform::Result<qint64> textCount();
    static platform::Result<qint64> charCountByBook(qint64 bookId);
    static platform::Result<qint64> textCountByBook(qint64 bookId);
    static platform::Result<std::optional<WriteChapterBox>> getLastEditChapter();
    static platform::Result<std::optional<WriteChapterBox>> getLastEditChapterOfBook(qint64 bookId);
    // Up to 10 edited rows (chapters and outline items), newest first, with book and volume names.
    // Without a search text the rows hold only a preview of their text (see Text).
    static platform::Result<QList<WriteChapterBox>> getRecentEdit(const QString& text);

    // ---- Outline ---------------------------------------------------------------------------
    // The live rows of an outline folder (pid 0: the book's top level) in hand order, folders with
    // their number of live direct rows. Text::Without leaves the contents empty (lists that show
    // names and counts).
    static platform::Result<QList<WriteChapterBox>> getAllGang(qint64 bookId, qint64 pid, Text text = Text::With);
    static platform::Result<QList<WriteChapterBox>> getAllGangType(qint64 bookId, qint64 pid, qint64 excludeId);
    static platform::Result<QList<WriteChapterBox>> getAllGangSearch(qint64 bookId, const QString& text);
    // Moves an outline row (a folder with its live contents) under folder `pid` of book `bookId`.
    // A move into the row itself or below it changes nothing.
    static platform::Status moveGangToType(WriteChapterBox& row, qint64 bookId, qint64 pid);
    // The outline rows below a folder at every depth, live and binned, parents before children.
    static platform::Result<QList<WriteChapterBox>> getGangSubtree(qint64 folderId);
    // What becomes of the rows of an outline folder that is deleted.
    enum class FolderRows {
        LiftUp,     // its direct rows, live and binned, go into the folder's parent after the rows there
        DeleteWith, // its items, at every depth, go to the recycle bin under the folder's parent; its
                    // sub-folders are deleted for good, each with a delete record
    };
    // Deletes the outline folder for good (with its history and a delete record) together with
    // what becomes of its rows, in one transaction, so that no row is left under a folder that is
    // gone. Anything but a stored outline folder changes nothing.
    static platform::Status deleteGangType(qint64 folderId, FolderRows rows);

    // ---- Recycle bins and searches ---------------------------------------------------------
    // Trashed chapters or outline items (never folders) whose name or text holds the text, letter
    // case ignored, the most recently trashed first. Text::Preview reads only the start of each
    // text (the recycle bin's cards).
    static platform::Result<QList<WriteChapterBox>> getTrashGangOrNot(const QString& text, bool isGang,
                                                                      Text content = Text::With);
    // The same rows as the recycle bin lists them: each with its id, name, counts and time of
    // deletion alone (no text, no labels).
    static platform::Result<QList<WriteChapterBox>> getTrashList(const QString& text, bool isGang);
    // The same, read on the store's reading thread: a search through every trashed text holds up
    // no screen. `done` gets the rows on this thread unless `context` is gone; a newer search of the
    // same list not begun yet replaces this one, which is then never answered.
    static void findTrashList(const QString& text, bool isGang, QObject* context,
                              std::function<void(platform::Result<QList<WriteChapterBox>>)> done);
    // The start of the text of each of these chapters that is stored (as Text::Preview reads it),
    // by id: a bin of thousands reads the previews of the cards it lays out, a stretch at a time.
    static platform::Result<QHash<qint64, QString>> previewsOf(const QList<qint64>& ids);
    static platform::Status deleteAllTrashGangOrNot(bool isGang);
    // Rows of a book that no longer exists are left out of the results.
    static platform::Result<QList<WriteChapterBox>> searchChapterWithBookId(const QString& text, qint64 bookId,
                                                                           bool searchTitle = true);
    static platform::Result<QList<WriteChapterBox>> searchChapterGlobal(const QString& text);
    static platform::Result<QList<WriteChapterBox>> searchGangWithBookId(const QString& text, qint64 bookId);
    static platform::Result<QList<WriteChapterBox>> searchGangGlobal(const QString& text);
    // The same searches read a slice at a time, in the same order with the id last (sortIndex,
    // createTime, id), so that a long search can show its first hits while the rest is read. Each
    // slice looks at the next rows of the scope after the last one looked at and keeps those that
    // hold the text; a slice that finds fewer rows than asked for is the last one.
    struct SearchSlices {
        QString text;
        qint64 bookId = 0;   // 0: every book
        bool outline = false; // outline items instead of chapters
        // The order key (sortIndex, createTime, id) of the last row looked at; none before the first.
        std::optional<std::tuple<qint64, qint64, qint64>> after;
        bool done = false;
        // One book: its rows in order, read once by the first slice (the store would look a slice
        // up through the book's index and sort the whole book again for every slice).
        std::optional<QList<qint64>> bookOrder;
        qsizetype position = 0;
    };
    // The hits among the next `rows` rows (at least 1), labelled as the searches above label them.
    static platform::Result<QList<WriteChapterBox>> searchNextSlice(SearchSlices& slices, int rows);

    // ---- Statistics (ranges in ms, both ends included; every delete state counts) -------------
    static platform::Result<qint64> findChapterCreateQtyOfDuration(qint64 start, qint64 end);
    // Outline items, not outline folders.
    static platform::Result<qint64> findGangCreateQtyOfDuration(qint64 start, qint64 end);
    static platform::Result<CountInfo> getCountData();

    // ---- Sync ------------------------------------------------------------------------------
    // Merges another device's chapters and outline rows, matched by id. A stored chapter is
    // replaced when the remote one wins by the version rule (remoteWins); its text is kept as a
    // history version first. All in one transaction; the open editor is told of the replaced
    // chapters only once they are stored. No edit stamp.
    static platform::Status syncAll(QList<WriteChapterBox> remote);
    // For a stored chapter that `remote` replaces: sets remote's hintText (the conflict notice, or
    // "" without a conflict), appends it to rowsToStore and to replaced (the chapters the open
    // editor is shown after the store), and keeps the local title and text as a history version.
    static platform::Status applyRemoteOverride(const WriteChapterBox& local, QList<WriteChapterBox>& rowsToStore,
                                                QList<WriteChapterBox>& replaced, WriteChapterBox remote);
    // Both versions set and different: the higher version wins. Otherwise the newer updateTime,
    // or failing that the newer deleteTime (a move to the recycle bin) wins.
    static bool remoteWins(const WriteChapterBox& local, const WriteChapterBox& remote);
    // Both sides edited since their last upload: the remote wins by version although the local
    // copy was saved later, or this device began its latest editing after the other device began
    // its own and before the other device's last save.
    static bool isSyncConflict(const WriteChapterBox& local, const WriteChapterBox& remote);
    // The conflict notice that names the device whose copy was kept.
    static QString syncConflictHint(const std::optional<QString>& remoteLastEditedBy);

private:
    // Reads the content as `text` says: not at all, or only the first kPreviewLength code units
    // (readWithText cuts them after the find).
    static void chooseText(platform::objectstore::Query<WriteChapterBox>& query, Text text);
    static void cutPreviews(QList<WriteChapterBox>& rows, Text text);
    // What a save by the author records: this device, the start of this round of editing, the
    // next version and the update time.
    static void stepVersion(WriteChapterBox& record);
    static platform::Status moveGang(WriteChapterBox& row, qint64 bookId, qint64 pid, QSet<qint64>& moved);
    static platform::Result<bool> isInsideFolder(qint64 folderId, qint64 candidate);
    static platform::Status fillChildCounts(QList<WriteChapterBox>& rows);
    // Book and volume names of each row (absent where the book or volume is gone).
    static platform::Status fillLabels(QList<WriteChapterBox>& rows);
};
