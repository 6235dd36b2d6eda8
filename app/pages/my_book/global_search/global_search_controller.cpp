/*
 * Runs a search over the stored records, publishes the hits in the shared state and starts the
 * actions on a hit. The short lists are filled inside search(); chapters and then outline items
 * follow through nextSlice, which reschedules itself until both readers are done and finish()
 * emits the signal. A generation number ties each scheduled slice to its search, so a slice that
 * wakes up late does nothing. Actions that change a book, or open a page that may, pass through
 * search() again, which rebuilds the hits from the database.
 */
#include "app/pages/my_book/global_search/global_search_controller.h"

#include "app/config/global.h"
#include "app/database/db_manager/mind_map_dao.h"
#include "app/database/db_manager/relation_dao.h"
#include "app/database/db_manager/search_word_dao.h"
#include "app/database/db_manager/time_line_dao.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "app/pages/my_book/book_form_dialog.h"
#include "app/router/route_map.h"
#include "app/utils/tools_clock.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/toast_util.h"

#include <QElapsedTimer>
#include <algorithm>
#include <QPointer>
#include <QTimer>

using namespace Qt::StringLiterals;
using Category = GlobalSearchState::Category;

namespace global_search_controller {

// A list read at once; a failure leaves it empty and is told.
template <class R>
QList<R> searchListOr(platform::Result<QList<R>> result, bool& failed, QString& error)
{
    if (result.ok())
        return std::move(result).value();
    // The flag is only ever set here, while the text is overwritten: after several failed reads
    // the caller shows one message, the last one.
    failed = true;
    error = result.error();
    return {};
}

} // namespace global_search_controller

using namespace global_search_controller;

GlobalSearchController::GlobalSearchController(qint64 bookId, const QString& bookName, QObject* parent)
    : RvPageController(parent)
{
    state.bookId = bookId;
    state.bookName = bookName;
}

void GlobalSearchController::onInit()
{
    updateSearchRecord();
}

bool GlobalSearchController::reportFailure(const platform::Status& status)
{
    // True means failed and already shown, so a caller can write "if (reportFailure(...)) return".
    if (status.ok())
        return false;
    RvToast::showNormal(status.error());
    return true;
}

void GlobalSearchController::updateSearchRecord()
{
    auto history = SearchWordDao::getAll();
    // When the read fails, the history already in the state stays on show.
    if (history.ok())
        state.history = std::move(history).value();
    else
        RvToast::showNormal(history.error());
    update();
}

void GlobalSearchController::searchFor(const QString& text)
{
    state.searchText = text;
    search();
}

void GlobalSearchController::search()
{
    // A newer search: the slices still waiting for the older one find another generation and stop.
    const quint64 generation = ++_generation;
    // The page compares this number with the one its rows came from, to tell a further slice from
    // a new search.
    state.run = generation;
    state.coverFolder = Global::getCoverImagePath();
    const QString text = state.searchText;
    state.clearHits();
    // The generation has already moved on, so slices of the previous search stop here too. The
    // signal is still emitted, since a waiting caller would otherwise never hear of the end.
    if (text.isEmpty()) {
        _searching = false;
        updateSearchRecord();
        Q_EMIT searchFinished();
        return;
    }
    bool failed = false;
    QString error;
    // Books are looked up only when all books are searched; within one book the other categories
    // are filtered by its id.
    if (state.allBooks()) {
        state.books = searchListOr(WriteBookDao::search(text, 0), failed, error);
        state.volumes = searchListOr(WriteJuanDao::search(text), failed, error);
        state.timelines = searchListOr(TimeLineDao::searchGlobal(text), failed, error);
        state.relations = searchListOr(RelationDao::searchGlobal(text), failed, error);
        state.mindMaps = searchListOr(MindMapDao::searchGlobal(text), failed, error);
    } else {
        state.volumes = searchListOr(WriteJuanDao::searchWithBookId(text, state.bookId), failed, error);
        state.timelines = searchListOr(TimeLineDao::getAllByBookId(state.bookId, text), failed, error);
        state.relations = searchListOr(RelationDao::getAllByBookId(state.bookId, text), failed, error);
        state.mindMaps = searchListOr(MindMapDao::getAllByBookId(state.bookId, text), failed, error);
    }
    if (failed)
        RvToast::showNormal(error);
    // Both readers start from fresh state, or they would continue where the last search stopped;
    // they differ in the outline flag alone.
    for (bool outline : {false, true}) {
        WriteChapterDao::SearchSlices& slices = outline ? _outlineSlices : _chapterSlices;
        slices = {};
        slices.text = text;
        slices.bookId = state.bookId;
        slices.outline = outline;
    }
    state.chaptersComplete = false;
    state.outlineComplete = false;
    _searching = true;
    _sliceRows = kFirstSliceRows;
    // Recorded now, not once the slices are in: a search replaced by a newer one was searched too.
    reportFailure(SearchWordDao::addSearchWord(text));
    // The first slice runs right here, so its hits are in the state before search() returns.
    nextSlice(generation);
}

void GlobalSearchController::nextSlice(quint64 generation)
{
    if (generation != _generation)
        return;
    // Outline items wait until the chapters are done. One call reads from one of them, so a full
    // search takes at least two slices.
    const bool chapters = !_chapterSlices.done;
    WriteChapterDao::SearchSlices& slices = chapters ? _chapterSlices : _outlineSlices;
    const int rows = _fixedRows > 0 ? _fixedRows : _sliceRows;
    QElapsedTimer took;
    took.start();
    auto found = WriteChapterDao::searchNextSlice(slices, rows);
    if (!found.ok()) {
        // Told once; what was found stands and the category counts as read.
        RvToast::showNormal(found.error());
        // Without this the next turn would try the same failing read again, without end.
        slices.done = true;
    } else {
        (chapters ? state.chapters : state.outlineItems).append(std::move(found).value());
    }
    if (_fixedRows <= 0) {
        // Scales the row count to the target time: 64 rows in 2 ms give 128 next, 64 rows in 16 ms
        // give 16. The floor of 0.25 ms avoids dividing by almost nothing, and the clamp keeps one
        // odd measurement from making slices tiny or huge.
        const double ms = std::max<double>(0.25, double(took.nsecsElapsed()) / 1e6);
        _sliceRows = std::clamp(int(rows * kSliceMs / ms), 8, 4096);
    }
    state.chaptersComplete = _chapterSlices.done;
    state.outlineComplete = _chapterSlices.done && _outlineSlices.done;
    // Before update(), so that the page is drawn with the tab chosen from this slice's hits.
    applyTabRule();
    update();
    if (state.outlineComplete) {
        finish();
        return;
    }
    QPointer<GlobalSearchController> self(this);
    // A zero timer returns to the event loop first, which lets input and painting in between two
    // slices.
    QTimer::singleShot(0, this, [self, generation] {
        if (self)
            self->nextSlice(generation);
    });
}

void GlobalSearchController::finish()
{
    _searching = false;
    Q_EMIT searchFinished();
}

void GlobalSearchController::applyTabRule()
{
    // A tab other than the first is left alone, whether the user or an earlier slice chose it.
    if (state.selectedTab != 0)
        return;
    const QList<Category> tabs = state.categories();
    // If the first two categories are complete and empty and the third has 3 hits, tab 2 is
    // selected. With no hits at all the selection stays at 0.
    for (int tab = 0; tab < tabs.size(); ++tab) {
        if (state.count(tabs[tab]) > 0) {
            state.selectedTab = tab;
            return;
        }
        // An earlier category still being read may yet have hits.
        if (!state.isComplete(tabs[tab]))
            return;
    }
}

void GlobalSearchController::clearHistory()
{
    reportFailure(SearchWordDao::removeAll());
    // Read again even after a failed removal, so the list shows what is really stored.
    updateSearchRecord();
}

void GlobalSearchController::selectTab(int tab)
{
    state.selectedTab = tab;
    update();
}

std::function<void()> GlobalSearchController::searchAgain()
{
    QPointer<GlobalSearchController> self(this);
    // The callback is handed to other pages and dialogs and may outlive this controller; it then
    // does nothing.
    return [self] {
        if (self)
            self->search();
    };
}

void GlobalSearchController::openBook(const WriteBookBox& book)
{
    RouteMap::goBookDetailPage(book.id);
}

void GlobalSearchController::openVolume(const WriteJuanBox& volume)
{
    // A volume has no page of its own here: its book is opened.
    RouteMap::goBookDetailPage(volume.bookId);
}

void GlobalSearchController::openChapter(const WriteChapterBox& chapter)
{
    RouteMap::goEditChapterPage(chapter.id, searchAgain(), std::nullopt, state.searchText);
}

void GlobalSearchController::goTimelineDetails(const TimeLineBox& timeline)
{
    RouteMap::goTimelineEventPage(timeline, searchAgain());
}

void GlobalSearchController::openRelation(const RelationBox& relation)
{
    RouteMap::goPersonGraphPage(relation, searchAgain());
}

void GlobalSearchController::openMindMap(const MindMapBox& map)
{
    RouteMap::goMindMapPage(map, searchAgain());
}

void GlobalSearchController::editBook(const WriteBookBox& book)
{
    editBookDialog(book.id, searchAgain());
}

void GlobalSearchController::moveTo(const WriteBookBox& book)
{
    RouteMap::goMoveBookToPage(book.id, searchAgain());
}

void GlobalSearchController::topBook(const WriteBookBox& book)
{
    // The stored book, not the listed copy: only the pin and the update time change.
    auto stored = WriteBookDao::getBookById(book.id);
    if (!stored.ok()) {
        RvToast::showNormal(stored.error());
        return;
    }
    // A book deleted in the meantime gives no record; nothing is written, and the search below
    // drops it from the list.
    if (std::optional<WriteBookBox> record = std::move(stored).value()) {
        record->isTop = !record->isTop;
        record->updateTime = ToolsClock::currentTimeMillis();
        // After a failed write the shown hits stay as they are.
        if (reportFailure(WriteBookDao::update(&*record)))
            return;
    }
    search();
}

void GlobalSearchController::deleteBook(const WriteBookBox& book)
{
    RvConfirmDialogOptions options;
    options.title = u"删除作品"_s;
    // Copied, because the confirmation can come when the reference to the listed book no longer
    // holds.
    const qint64 id = book.id;
    QPointer<GlobalSearchController> self(this);
    RvDialog::showConfirmDialog(u"["_s + book.name + u"]全书所有内容将永久删除，不可撤回，确定要删除吗?"_s,
                                [self, id] {
                                    // The controller is checked first, so nothing is deleted once
                                    // it is gone.
                                    if (!self || self->reportFailure(WriteBookDao::deleteBook(id)))
                                        return;
                                    self->search();
                                },
                                options);
}
