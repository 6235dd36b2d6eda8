#pragma once
// The book detail page's logic: loading the book, its cover and relation graphs; the add flows
// (new volume, new chapter, outline items); the menu's book-wide switches (hidden volumes, chapter
// order, descending order, hidden header); batch mode and the tabs; the sync button; the export and
// typesetting entries.
//
// It is registered while the page is open. The chapter tree and the planning tabs are built
// elsewhere: they call it through the registry and follow its signals, so it works whether or not
// they are open. The book is re-read by id before a change, so a book changed or deleted meanwhile
// is neither overwritten nor created again.
#include "app/database/tables/write_juan_box.h"
#include "app/pages/my_book/book_detail_state.h"
#include "lumenkit/page/rv_page_controller.h"
#include "platform/state/route_observer.h"

#include <functional>
#include <optional>

struct AppContext;
class BookExportFlow;
class VnRotateLogoController;

class BookDetailController : public RvPageController, public platform::state::RouteAware {
    Q_OBJECT
public:
    using IdCallback = std::function<void(qint64 id)>;

    static inline const QString kAddJuanFirst = QStringLiteral("请先添加至少一个分卷");
    static inline const QString kChooseJuan = QStringLiteral("请选择分卷");
    static inline const QString kJuanGone = QStringLiteral("该分卷已不存在，请重新选择");
    static inline const QString kJuanHidden = QStringLiteral("分卷及相关操作将不可见（仅对当前作品生效）");
    static constexpr int kTabCount = 8;
    static constexpr int kChapterTab = 0;
    static constexpr int kGangTab = 1;

    // `isGang` opens on the outline tab.
    BookDetailController(AppContext& context, qint64 bookId, bool isGang, QObject* parent = nullptr);

    BookDetailState state;

    // ---- Loading -------------------------------------------------------------------------
    // Reloads relation graphs, the book and its cover path, then rebuilds.
    void getBookDetail();

    // ---- Add flows -----------------------------------------------------------------------
    // The "+" of the chapter tab: straight to a new chapter while volumes are hidden, else the
    // choice between a new volume and a new chapter.
    void addMenu();
    // Opens the new-chapter dialog on the volume `juanId` (else the first listed, the highest
    // sort index); `callback` gets the new chapter's id once it is stored. Nothing while the book
    // is not loaded.
    void addChapter(IdCallback callback = {}, std::optional<qint64> juanId = std::nullopt);
    // The new-chapter dialog's confirm: stores the chapter in the volume, reloads, then calls
    // back. False (and told) when nothing was stored: no volume, a volume gone meanwhile, a store
    // error.
    bool createChapter(const std::optional<WriteJuanBox>& juan, const QString& name, const IdCallback& callback = {});
    // The new-volume dialog; nothing while the book is not loaded.
    void addJuan();
    // The new-volume dialog's confirm: any text, an empty one too.
    void createJuan(const QString& name);
    // The "+" of the outline tab: the choice between a new outline folder and a new outline item.
    void addGang(IdCallback callback = {});
    void addGangChapter(IdCallback callback);
    void addGangType();

    // ---- Tabs and batch mode ------------------------------------------------------------------
    // The chapter tree's batch mode (it only rebuilds this page).
    void setBatchMode(bool on);
    // The user moved to another tab; the outline tab ends batch mode, here and in the tree.
    void changeTab(int index);

    // ---- Menu ----------------------------------------------------------------------------------
    void goRelationMap();
    void hideOrShowJuan();
    void chooseChapterSortType();
    // A choice of chapterSortTypes(): stores the global chapter order and refreshes the tree.
    void setChapterSortType(qint64 type);
    void reverseOrder();
    void hideBookHeader();
    void oneKeyReformatBook();
    void exportFullBook();
    void exportSingleJuanTxtBook(const WriteJuanBox& juan);

    // ---- Sync button -----------------------------------------------------------------------------
    // Turns the button's logo while a sync runs.
    VnRotateLogoController* rotateLogo() const { return _rotate; }
    bool isSyncSpinning() const { return _spinning; }
    // The due mark: hand-only sync is on and a sync is due.
    bool showSyncDot() const;
    // The button's click: a sync by hand, run by the home page's controller.
    void syncByHand();

    // A page pushed above this one was popped: an automatic sync after the current frame; the
    // book is not reloaded.
    void didPopNext() override;

    BookExportFlow* exportFlow() const { return _export; }

    // The texts of the chapter order choices, by stored value 0 … 3.
    static const QStringList& chapterSortTypes();
    // The proposed name of a new volume: after the first listed volume (the highest sort index),
    // "第1卷" for a book without volumes.
    static QString nextJuanName(const QList<WriteJuanBox>& juansDescending);

Q_SIGNALS:
    // The chapter tree shows the book again (new chapter or volume, hidden volumes, order).
    void treeRefreshRequested();
    // Batch mode ended here (the user moved to the outline tab); the tree leaves it too.
    void batchModeEnded();
    // The global descending order changed; the marks tab reloads.
    void orderReversed();
    // The outline add flows, for the outline tab's controller: it shows the name dialog and adds
    // to the folder it shows; with no outline tab open nothing happens.
    void addGangTypeRequested();
    void addGangChapterRequested(const BookDetailController::IdCallback& callback);

protected:
    void onInit() override;
    void onReady() override;

private:
    // The book's volumes, highest sort index first, with their chapters (last first); a store
    // error is told and gives none.
    std::optional<QList<WriteJuanBox>> listJuans();
    void setSpinning(bool on);

    AppContext& _context;
    BookExportFlow* _export;
    VnRotateLogoController* _rotate;
    bool _spinning = false;
};
