/*
 * Loads one book with its relation graphs and cover path into `state`, and carries out what the
 * user does on the book's page. A change is written through a DAO or a stored setting first. After
 * that the state is reloaded or re-read, update() rebuilds the page, and treeRefreshRequested
 * tells the chapter tree where its content is affected. Dialogs and sheets answer later, so their
 * callbacks hold a QPointer and do nothing once the controller is gone. Store errors become toasts
 * at the place where they occur. Syncing itself is left to the home controller, which is looked up
 * in the registry when needed.
 */
#include "app/pages/my_book/book_detail_controller.h"

#include "app/config/app_context.h"
#include "app/config/global.h"
#include "app/database/db_manager/relation_dao.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "app/database/tables/record_helpers.h"
#include "app/pages/home/home_controller.h"
#include "app/pages/my_book/add_chapter_dialog.h"
#include "app/pages/my_book/book_detail/book_export_flow.h"
#include "app/pages/my_book/book_detail/book_reformat_dialog.h"
#include "app/router/route_map.h"
#include "app/utils/tools_util.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/vn_rotate_logo.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/bottomSheet/rv_bottom_sheet_manager.h"
#include "platform/state/registry.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace book_detail_controller_detail {

// A store error is told where the user acted; true when the status was fine.
template <class T>
bool told(const platform::Result<T>& status)
{
    // error() is read only on failure, so callers can write `if (!told(...)) return;` and leave
    // the message to this helper.
    if (!status.ok())
        RvToast::showNormal(status.error());
    return status.ok();
}

// Looked up anew at each use and null when no home controller is registered, so callers check the
// result and no pointer is kept that could outlive it.
HomeController* registeredHome()
{
    return platform::state::Registry::instance().findOrNull<HomeController>();
}

} // namespace book_detail_controller_detail

using namespace book_detail_controller_detail;

// Only sets up fields and connections; the first database read waits for onInit().
BookDetailController::BookDetailController(AppContext& context, qint64 bookId, bool isGang, QObject* parent)
    : RvPageController(parent), _context(context), _rotate(new VnRotateLogoController(this))
{
    state.bookId = bookId;
    state.tabIndex = isGang ? kGangTab : kChapterTab;
    state.headerHidden = WriteSpUtil::getHideBookHeader();
    // The export flow gets a function and not a book, because no book is loaded yet at this point.
    // Each call returns a copy of the book as last loaded or changed.
    _export = new BookExportFlow([this]() -> std::optional<WriteBookBox> { return state.book; }, this);
    // The due mark follows the run-wide flags; the turning follows the runs themselves.
    connect(&_context.sync, &SyncCoordinator::needSyncChanged, this, [this] { update(); });
    // showSyncDot() combines this setting with needSync, so a change of either one has to rebuild
    // the page.
    connect(&_context.settings, &AppSettings::onlyHandSyncChanged, this, [this] { update(); });
    connect(&_context.sync, &SyncCoordinator::isSyncingChanged, this, [this](bool syncing) { setSpinning(syncing); });
}

void BookDetailController::onInit()
{
    // The home controller also turns the button at the start and end of every run it drives.
    if (HomeController* home = registeredHome())
        connect(home, &HomeController::rotateChanged, this, [this](bool rotating) { setSpinning(rotating); });
    getBookDetail();
}

void BookDetailController::onReady()
{
    // The connections report only later changes. A run that was already going when the page opened
    // would otherwise leave the logo still until the next one.
    if (_context.sync.isSyncing())
        setSpinning(true);
}

void BookDetailController::getBookDetail()
{
    // The three reads below fail independently: each tells its own error and the next one still
    // runs. After a failed read the earlier relations or book stay in place.
    auto relations = RelationDao::getAllByBookId(state.bookId, QString());
    if (relations.ok())
        state.relations = std::move(relations).value();
    else
        RvToast::showNormal(relations.error());
    // Listing the volumes with their chapters brings the book's stored counts up to date, so the
    // header never shows counts from before the last new chapter or volume.
    auto counted = WriteJuanDao::getAllByBookId(state.bookId, false, WriteChapterDao::Text::Without);
    // Only the recount is wanted, so the list is dropped. After a failure the book is still read,
    // with whatever counts are stored.
    if (!counted.ok())
        RvToast::showNormal(counted.error());
    auto book = WriteBookDao::getBookById(state.bookId);
    // A successful read may hold no book, for instance after a deletion. state.book is then empty,
    // which turns off the handlers that check it first.
    if (book.ok())
        state.book = std::move(book).value();
    else
        RvToast::showNormal(book.error());
    // Cleared first so that a book that is gone does not leave its old cover path behind.
    state.coverPath.clear();
    if (state.book)
        state.coverPath = RecordHelpers::getBgPicUrl(*state.book, Global::getCoverImagePath());
    update();
}

std::optional<QList<WriteJuanBox>> BookDetailController::listJuans()
{
    // Descending order matters to the callers: addChapter() takes first() as the default volume
    // and nextJuanName() continues from first().name.
    auto juans = WriteJuanDao::getAllByBookId(state.bookId, true, WriteChapterDao::Text::Without);
    if (!juans.ok()) {
        RvToast::showNormal(juans.error());
        return std::nullopt;
    }
    return std::move(juans).value();
}

QString BookDetailController::nextJuanName(const QList<WriteJuanBox>& juansDescending)
{
    return Tools::generateNextPrefix(juansDescending.isEmpty() ? QString() : juansDescending.first().name, true);
}

// The position in this list is the value that gets stored: picking the third text stores 2.
// Reordering the texts or inserting one in the middle would change the meaning of choices already
// saved.
const QStringList& BookDetailController::chapterSortTypes()
{
    static const QStringList texts{u"按手动拖拽排序"_s, u"按章节标题排序"_s, u"按创建时间排序"_s, u"按修改时间排序"_s};
    return texts;
}

// ---- Add flows -------------------------------------------------------------------------------

void BookDetailController::addMenu()
{
    if (state.book && state.book->hideJuan) {
        addChapter();
        return;
    }
    QPointer<BookDetailController> self(this);
    RvBottomSheetManager::showActionList({{u"新建卷"_s, u"0"_s, std::nullopt, {}}, {u"新建章"_s, u"1"_s, std::nullopt, {}}},
                                         [self](int index, const RvActionListData&) {
                                             if (!self)
                                                 return;
                                             // The choice goes by position in the list above, not
                                             // by the "0" and "1" values, so the two entries must
                                             // keep their order.
                                             if (index == 0)
                                                 self->addJuan();
                                             else
                                                 self->addChapter();
                                         });
}

void BookDetailController::addChapter(IdCallback callback, std::optional<qint64> juanId)
{
    if (!state.book)
        return;
    auto juans = listJuans();
    if (!juans)
        return;
    const bool hideJuan = state.book->hideJuan;
    if (juans->isEmpty()) {
        // With volumes shown, the user is asked to create one. With volumes hidden that request
        // would make no sense, so a default volume is added silently and the flow goes on.
        if (!hideJuan) {
            RvToast::showNormal(kAddJuanFirst);
            return;
        }
        if (!told(WriteJuanDao::addJuan(state.bookId, WriteJuanDao::kDefaultJuanName)))
            return;
        // Listed again because the dialog needs the stored record of the new volume, not just its
        // name.
        juans = listJuans();
        if (!juans || juans->isEmpty())
            return;
    }
    // The first volume is the fallback: a `juanId` that is not in the list leaves it chosen and
    // the dialog still opens.
    WriteJuanBox chosen = juans->first();
    if (juanId) {
        for (const WriteJuanBox& juan : *juans) {
            if (juan.id == *juanId) {
                chosen = juan;
                break;
            }
        }
    }
    QPointer<BookDetailController> self(this);
    AddChapterDialog::Options options;
    options.hideJuan = hideJuan;
    // The tree is refreshed when the dialog is dismissed, because createChapter() reloads only
    // this page's state. Code that calls createChapter() directly has to refresh the tree itself.
    options.onDismiss = [self] {
        if (self)
            Q_EMIT self->treeRefreshRequested();
    };
    AddChapterDialog::show(AddChapterDialog::proposedName(chosen), *juans,
                           [self, callback](const std::optional<WriteJuanBox>& juan, const QString& name) {
                               // A refused chapter has been told to the user.
                               if (self)
                                   self->createChapter(juan, name, callback);
                           },
                           chosen, options);
}

bool BookDetailController::createChapter(const std::optional<WriteJuanBox>& juan, const QString& name,
                                         const IdCallback& callback)
{
    if (!juan) {
        RvToast::showNormal(kChooseJuan);
        return false;
    }
    // The volume may have gone while the dialog was open (a sync merge, another page): a chapter
    // stored under it would be shown nowhere.
    auto current = WriteJuanDao::getOnlyJuan(state.bookId);
    if (!told(current))
        return false;
    const bool stillThere = std::any_of(current.value().cbegin(), current.value().cend(),
                                        [&](const WriteJuanBox& j) { return j.id == juan->id; });
    if (!stillThere) {
        RvToast::showNormal(kJuanGone);
        return false;
    }
    const std::optional<qint64> sortIndex = Tools::getChapterNum(name, std::nullopt);
    // The id is made here and not read back from the store, so the callback can be given it as
    // soon as the insert succeeds.
    const qint64 id = Tools::nanoTime();
    if (!told(WriteChapterDao::addChapter(state.bookId, juan->id, id, 0, false, false, name, QString(), sortIndex)))
        return false;
    // Reloaded before the callback, so that code run from it already finds the new chapter counted
    // in `state`.
    getBookDetail();
    if (callback)
        callback(id);
    return true;
}

void BookDetailController::addJuan()
{
    if (!state.book)
        return;
    // The list serves only to propose a name, yet a failed listing ends the flow here, with the
    // error told and no dialog opened.
    auto juans = listJuans();
    if (!juans)
        return;
    QPointer<BookDetailController> self(this);
    RvInputDialogOptions options;
    options.placeHolder = u"请输入卷名"_s;
    options.defValue = nextJuanName(*juans);
    RvDialog::showInputDialog(
        u"新建卷"_s,
        [self](const QString& text) {
            if (self)
                self->createJuan(text);
        },
        options);
}

// Unlike createChapter(), this emits the tree refresh itself, since the input dialog has no
// dismiss handler to do it.
void BookDetailController::createJuan(const QString& name)
{
    if (!told(WriteJuanDao::addJuan(state.bookId, name)))
        return;
    getBookDetail();
    Q_EMIT treeRefreshRequested();
}

void BookDetailController::addGang(IdCallback callback)
{
    QPointer<BookDetailController> self(this);
    RvBottomSheetManager::showActionList({{u"新建分类"_s, u"0"_s, std::nullopt, {}}, {u"新建大纲"_s, u"1"_s, std::nullopt, {}}},
                                         [self, callback](int index, const RvActionListData&) {
                                             if (!self)
                                                 return;
                                             if (index == 0)
                                                 self->addGangType();
                                             else
                                                 self->addGangChapter(callback);
                                         });
}

void BookDetailController::addGangChapter(IdCallback callback) { Q_EMIT addGangChapterRequested(callback); }

void BookDetailController::addGangType() { Q_EMIT addGangTypeRequested(); }

// ---- Tabs and batch mode -----------------------------------------------------------------------

void BookDetailController::setBatchMode(bool on)
{
    // Emits no signal, so the tree can report its own mode here without being told back.
    // batchModeEnded comes from changeTab() alone.
    state.batchMode = on;
    update();
}

void BookDetailController::changeTab(int index)
{
    // Valid places are 0 to 7; anything else leaves tab and batch mode as they are.
    if (index < 0 || index >= kTabCount)
        return;
    state.tabIndex = index;
    if (index == kGangTab && state.batchMode) {
        // The tree leaves batch mode first (it tells this controller too), then this page.
        Q_EMIT batchModeEnded();
        setBatchMode(false);
        // setBatchMode() has already rebuilt the page with the new tabIndex, so a second update()
        // is not needed.
        return;
    }
    update();
}

// ---- Menu ----------------------------------------------------------------------------------------

void BookDetailController::goRelationMap()
{
    if (state.relations.isEmpty())
        return;
    if (state.relations.size() == 1) {
        RouteMap::goPersonGraphPage(state.relations.first());
        return;
    }
    QVariantList names;
    for (const RelationBox& relation : state.relations)
        names << relation.name;
    // The dialog's index belongs to the names shown now. The copy keeps both in step even if
    // getBookDetail() replaces state.relations while the dialog is open.
    const QList<RelationBox> relations = state.relations;
    RvDialog::showListDialog(names, [relations](int index, const QVariant&) {
        if (index >= 0 && index < relations.size())
            RouteMap::goPersonGraphPage(relations.at(index));
    });
}

void BookDetailController::hideOrShowJuan()
{
    if (!state.book)
        return;
    // Re-read: only the flag and the update time change, whatever else changed meanwhile.
    auto stored = WriteBookDao::getBookById(state.bookId);
    if (!told(stored))
        return;
    std::optional<WriteBookBox> book = std::move(stored).value();
    if (!book)
        return;
    // The stored flag is flipped, not the shown one. If it was changed elsewhere since the last
    // load, the result can equal what this page already shows.
    book->hideJuan = !book->hideJuan;
    book->updateTime = Tools::currentTimeMillis();
    if (!told(WriteBookDao::update(&*book)))
        return;
    if (book->hideJuan)
        RvToast::showNormal(kJuanHidden);
    // `state` changes only after the write succeeded, so a refused write leaves page and tree
    // showing what is stored.
    state.book = book;
    state.coverPath = RecordHelpers::getBgPicUrl(*state.book, Global::getCoverImagePath());
    Q_EMIT treeRefreshRequested();
    update();
}

void BookDetailController::chooseChapterSortType()
{
    const qint64 current = WriteSpUtil::getChapterSortType();
    const QColor accent = RvThemeManager::primaryColor();
    QList<RvActionListData> entries;
    for (int i = 0; i < chapterSortTypes().size(); ++i) {
        RvActionListData entry{chapterSortTypes().at(i), QString::number(i), std::nullopt, {}};
        // Marks the order in use. A stored value outside 0 to 3 matches no entry, and the list
        // then opens without a mark.
        if (i == current)
            entry.textColor = accent;
        entries << entry;
    }
    QPointer<BookDetailController> self(this);
    RvBottomSheetManager::showActionList(entries, [self](int, const RvActionListData& entry) {
        // A value that does not parse counts as 0.
        if (self)
            self->setChapterSortType(entry.value.toLongLong());
    });
}

void BookDetailController::setChapterSortType(qint64 type)
{
    // No update() follows: this page shows the order only as the mark in the sheet, which is read
    // from the store at each opening.
    if (!told(WriteSpUtil::setChapterSortType(type)))
        return;
    Q_EMIT treeRefreshRequested();
}

void BookDetailController::reverseOrder()
{
    // The new order is stored before the signals go out, because receivers that read the setting
    // while reloading must find the new value.
    if (!told(WriteSpUtil::setBookOrderDesc(!WriteSpUtil::getBookOrderDesc())))
        return;
    update();
    Q_EMIT treeRefreshRequested();
    Q_EMIT orderReversed();
}

void BookDetailController::hideBookHeader()
{
    // A refused write is told; the state shows what is stored either way.
    told(WriteSpUtil::setHideBookHeader(!WriteSpUtil::getHideBookHeader()));
    state.headerHidden = WriteSpUtil::getHideBookHeader();
    update();
}

void BookDetailController::oneKeyReformatBook()
{
    if (state.book)
        BookReformatDialog::show(state.bookId, _context.settings);
}

void BookDetailController::exportFullBook()
{
    if (state.book)
        _export->exportFullBook();
}

void BookDetailController::exportSingleJuanTxtBook(const WriteJuanBox& juan)
{
    if (state.book)
        _export->exportSingleJuanTxtBook(juan);
}

// ---- Sync button ---------------------------------------------------------------------------------

bool BookDetailController::showSyncDot() const { return _context.settings.onlyHandSync() && _context.sync.needSync(); }

// Reached both from the sync coordinator and from the home controller; the latest report wins.
// `_spinning` is kept as well so that a page rebuild can start the logo again.
void BookDetailController::setSpinning(bool on)
{
    _spinning = on;
    if (on)
        _rotate->start();
    else
        _rotate->stop();
}

void BookDetailController::syncByHand()
{
    // True marks a sync asked for by the user, false the automatic one in didPopNext(). Without a
    // registered home controller the click does nothing.
    if (HomeController* home = registeredHome())
        home->oneKeySync(true);
}

void BookDetailController::didPopNext()
{
    // Having `this` as the timer's context drops the call if the controller is destroyed first.
    // The home controller is looked up when the timer fires, not when it is set.
    QTimer::singleShot(0, this, [] {
        if (HomeController* home = registeredHome())
            home->oneKeySync(false);
    });
}
