#pragma once
// The outline of one book, one folder at a time: loads the folder's rows, enters folders and goes
// back along the path, creates items and folders (after the folder's rows), renames, reorders by
// drag, opens the detail, sort and move pages, deletes (items to the recycle bin; a folder for
// good, asking first what becomes of its rows) and names an item's neighbours for the editor.
//
// One controller serves the outline tabs shown at once (the book detail page's and the editor's
// side tab); the editor and the detail page reach it through the registry. It follows the store's
// change notices: a listed row's new name or counts (the editor's saves) redraw that row, and a
// row added to, moved out of or removed from the folder reloads it on the next turn. Rows are
// written as stored now (renames and orders read the row first), so a list loaded a while ago
// never writes back an old text. A row open in one of the editor's panes is let go by its pane
// before it goes to the recycle bin, so the pane's typing is stored into it first.
#include "app/database/db_manager/open_chapter_panes.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/pages/my_book/book_detail/book_gang_state.h"
#include "lumenkit/page/rv_page_controller.h"

#include <functional>
#include <optional>

struct ChapterChanges;

class BookGangController : public RvPageController {
    Q_OBJECT
public:
    using PanesLookup = std::function<OpenChapterPanes*()>;
    using IdCallback = std::function<void(qint64 id)>;

    static inline const QString kEmptyName = QStringLiteral("名称不能为空");

    // A null lookup finds the panes of the open chapter editor.
    explicit BookGangController(PanesLookup panes = {}, QObject* parent = nullptr);

    // The book shown; 0 until a tab sets it, and nothing is loaded while it is 0.
    qint64 bookId = 0;
    BookGangState state;

    // Takes a tab's book; another book than the one held goes back to its top level. True when
    // the book changed.
    bool setBookId(qint64 id);

    // ---- Loading -----------------------------------------------------------------------------
    void onRefresh();
    // Enters a folder: appends it to the path and loads it.
    void addType(const QString& name, qint64 id);
    // A tapped crumb: the path is cut after it and its folder loads (the last crumb reloads).
    void onChangeType(int crumbIndex);

    // ---- New rows ----------------------------------------------------------------------------
    // The input dialogs "新建大纲" and "新建大纲分类"; an empty name keeps the dialog open with
    // kEmptyName. onAdded gets the new item's id.
    void addGang(IdCallback onAdded = {});
    void addGangType();
    // The dialogs' answer: a row in the folder shown; its id, 0 when the store refused.
    qint64 createGang(const QString& name, bool isType);

    // ---- Rename, order, details ----------------------------------------------------------------
    void rename(const WriteChapterBox& row);
    void storeName(qint64 id, const QString& name);
    // A finished drag: the row at `from` goes to `to` (rowAboutToMove, rowMoved); every row of
    // the folder is numbered anew in one write, on the store's own thread (orderStored follows).
    void swap(int from, int to);
    void showDetailInfo(const WriteChapterBox& row);
    static QString detailText(const WriteChapterBox& row);

    // ---- Delete ------------------------------------------------------------------------------
    // Asks, then deletes: an item to the recycle bin, an empty folder for good. A folder with rows
    // asks whether they move up a level or go with it. afterDelete gets the deleted row's id.
    void deleteGang(const WriteChapterBox& row, IdCallback afterDelete = {});
    // The confirmed steps.
    void trashGang(qint64 id, IdCallback afterDelete = {});
    void removeFolder(qint64 id, WriteChapterDao::FolderRows rows, IdCallback afterDelete = {});

    // ---- Pages -------------------------------------------------------------------------------
    // The move page for the row; the list reloads when a move was made.
    void moveTo(const WriteChapterBox& row);
    // The sort page for the folder shown; the list reloads when it is left.
    void sortGang();
    // The book detail form's tap: a folder is entered, an item opens the editor page (none while
    // an editor is open); its return reloads the list and the book's header.
    void onChapterTap(const WriteChapterBox& row);

    // ---- For the editor ------------------------------------------------------------------------
    // An item's live counts; only its row changes until the next load.
    void updateSelectionQty(qint64 id, qint64 charCount, qint64 textCount);
    // The items (folders skipped) after and before the given one in the folder shown. Next: the
    // first item for an id not among them; previous: none for it.
    std::optional<qint64> findNextGangId(qint64 id) const;
    std::optional<qint64> findLastGangId(qint64 id) const;
    // The first item of the folder shown.
    std::optional<qint64> firstItemId() const;

Q_SIGNALS:
    // A load replaced the rows (sent just before the update that shows them).
    void rowsLoaded();
    // The rows were replaced without a load (another book).
    void rowsReordered();
    // A drop moves one listed row to its final index (sent before and after the list changes).
    void rowAboutToMove(int from, int to);
    void rowMoved(int from, int to);
    // A drop's order was written, or its write failed, was shown and the folder loaded again.
    void orderStored();
    // Only these rows' shown values changed (sent before the update).
    void rowsChanged(const QList<int>& rows);

private:
    // A store error is shown and the list reloads to what is stored; true when it failed.
    bool failed(const platform::Status& status);
    template <class T>
    bool failed(const platform::Result<T>& result)
    {
        return failed(result.ok() ? platform::Status::success() : platform::Status::failure(result.error()));
    }
    void followStore(const ChapterChanges& changes);
    void reloadSoon();
    void letGoOfPanes(const QList<qint64>& ids);
    QList<qint64> itemIds() const;

    PanesLookup _panes;
    // Loads so far; a reload asked by a store notice is skipped when a load ran meanwhile.
    quint64 _loads = 0;
    bool _reloadAsked = false;
};
