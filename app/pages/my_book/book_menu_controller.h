#pragma once
// The chapter tree of one book: its volumes with their live chapters (outline items excluded) in
// display order, and what the tree offers on them: new chapters (at the end of a volume or next to
// a chapter) and volumes, rename, recycle bin, moves, batch selection with batch move and batch
// trash, renumbering, reversing the order, the neighbours of a chapter and the detail dialogs.
//
// One controller serves every tree page shown at once (the book detail page's tab and the
// editor's side tab); the editor and the detail page reach it through the registry. Whatever the
// tree changes in a chapter reaches the editor panes through the store's change notices
// (ChapterChangeNotifier), and a chapter going to the recycle bin is let go by its pane first, because every pane writes its own
// copy of the record back when it saves. Writes of listed rows go to the rows as stored now, so a
// tree loaded a while ago never writes back an old text or re-creates a chapter deleted for good.
#include "app/database/db_manager/open_chapter_panes.h"
#include "app/pages/my_book/book_menu_neighbours.h"
#include "app/pages/my_book/book_menu_state.h"
#include "app/pages/my_book/editor_chapter_tree.h"
#include "lumenkit/page/rv_page_controller.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace platform::state {
class Registry;
}

class BookMenuController : public RvPageController, public EditorChapterTree {
    Q_OBJECT
public:
    using PanesLookup = std::function<OpenChapterPanes*()>;

    static inline const QString kAddJuanFirst = QStringLiteral("请先添加至少一个分卷");
    static inline const QString kChooseJuan = QStringLiteral("请选择分卷");
    static inline const QString kChooseChapters = QStringLiteral("请选择要操作的章节");

    // A null lookup finds the panes of the open chapter editor (DataAccessContext).
    explicit BookMenuController(std::shared_ptr<BookMenuNeighbours> neighbours = BookMenuNeighbours::ofProgram(),
                                PanesLookup panes = {}, QObject* parent = nullptr);

    // The editor's way to the tree: the controller registered in `registry` at each call.
    static EditorChapterTree::Lookup registeredIn(platform::state::Registry& registry);

    // The book shown; 0 until a page sets it, and nothing is loaded while it is 0.
    qint64 bookId = 0;
    BookMenuState state;

    // ---- Loading and counts --------------------------------------------------------------------
    qint64 shownBookId() const override { return bookId; }
    void onRefresh() override;
    // Sums of charCount and textCount over the loaded chapters.
    std::pair<qint64, qint64> getBookTextCount() const override;
    // The editor's live counts of a chapter; only the chapter row changes until the next load.
    void updateSelectionQty(qint64 chapterId, qint64 charCount, qint64 textCount) override;
    // The book detail page's header, when the page is open.
    void updateBookInfo();
    // A volume header opened or closed by the user (stored with the volume).
    void setJuanExpanded(qint64 juanId, bool expand);

    // ---- New chapters and volumes ----------------------------------------------------------------
    // The new-chapter flow (the book detail page's own while a page of this book is open);
    // `callback` gets the new id.
    void addChapter(std::function<void(qint64)> callback,
                    std::optional<WriteJuanBox> juanBox = std::nullopt) override;
    // The new-chapter dialog's answer.
    void createChapter(const QString& title, std::optional<qint64> juanId, std::function<void(qint64)> callback);
    // A new chapter above or below the given one on the screen; its id, 0 when nothing was made.
    qint64 addChapterTo(const WriteChapterBox& chapter, bool isUp = false);
    void addJuan() override;
    // The new-volume dialog's answer.
    void createJuan(const QString& name);

    // ---- Rename and delete -----------------------------------------------------------------------
    void renameChapter(const WriteChapterBox& chapter);
    void storeChapterName(qint64 chapterId, const QString& name);
    void renameJuan(const WriteJuanBox& juan);
    void storeJuanName(qint64 juanId, const QString& name);
    // Asks, then moves the chapter to the recycle bin; `callback` runs after it went.
    void deleteChapter(const WriteChapterBox& chapter, std::function<void()> callback = {});
    void trashChapter(qint64 chapterId, std::function<void()> callback = {});
    // Only a volume without live chapters goes; asks first, and counts again when confirmed.
    void deleteJuan(const WriteJuanBox& juan);
    void removeJuan(qint64 juanId);

    // ---- Moves -----------------------------------------------------------------------------------
    void moveToJuan(const WriteChapterBox& chapter);
    void moveChapter(qint64 chapterId, qint64 toBookId, qint64 toJuanId);

    // ---- Batch selection -------------------------------------------------------------------------
    void setBatchMode(bool on) override;
    // A tap on a chapter row in batch mode.
    void flipChosen(qint64 chapterId);
    int getChosenCount() const;
    // Volume by volume in display order.
    QList<WriteChapterBox> getChosenChapters() const;
    void batchMoveToJuan();
    void moveChosen(qint64 toBookId, qint64 toJuanId);
    void batchMoveToTrash();
    void trashChosen();

    // ---- Order and numbering ---------------------------------------------------------------------
    // Numbers the volume's chapters 1, 2, 3 … from the top of the ascending order.
    void resetAllChapterNum(const WriteJuanBox& juan, bool isChinese = false);
    void resetAllJuanNum(bool isChinese = false);
    void reverseOrder();
    void sortChapter(const WriteChapterBox& chapter);
    void sortJuan();
    void importChapterToJuan(const WriteJuanBox& juan);
    // The export of a volume belongs to the book detail page: only a page of the volume's own book
    // exports it (another book's page would wrap its name, author, description and cover around
    // this book's chapters); without one nothing happens.
    void exportJuan(const WriteJuanBox& juan);

    // ---- Neighbours in the tree (for the editor) -------------------------------------------------
    std::optional<qint64> findNextChapterId(qint64 chapterId) const override;
    std::optional<qint64> findLastChapterId(qint64 chapterId) const override;
    // True for the first and the last chapter of its volume, and for every chapter while the
    // order is descending; false for a chapter not in the tree.
    bool isFirstOrLastOne(qint64 chapterId) const override;

    // ---- Detail dialogs --------------------------------------------------------------------------
    void showChapterDetailInfo(const WriteChapterBox& chapter);
    void showJuanDetailInfo(const WriteJuanBox& juan);
    static QString chapterDetailText(const WriteChapterBox& chapter);
    static QString juanDetailText(const WriteJuanBox& juan);

Q_SIGNALS:
    // A load replaced the whole tree (sent just before the update that shows it): views start
    // over instead of matching rows.
    void treeLoaded();

private:
    // A store error is shown, and the tree reloads so it shows what is stored; true when it failed.
    bool failed(const platform::Status& status);
    template <class T>
    bool failed(const platform::Result<T>& result)
    {
        return failed(result.ok() ? platform::Status::success() : platform::Status::failure(result.error()));
    }
    OpenChapterPanes* panes() const;
    // After a write of one chapter: the tree reloads (the panes follow the store's change notices).
    void afterChapterWrite(const platform::Status& written);
    // A chapter a pane shows goes to the recycle bin next: its pane lets it go first.
    void letGoOfPanes(const QList<qint64>& chapterIds);
    QList<WriteChapterBox> allChapters() const;
    static bool orderDesc();

    std::shared_ptr<BookMenuNeighbours> _neighbours;
    PanesLookup _panes;
};
