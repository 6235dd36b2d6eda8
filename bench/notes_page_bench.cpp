// The notes page over 2,000 notes of one book in the twelve colours (contents of 20 to 200
// characters, some pinned, some done): the load, model, first layout and paint of the full page's
// grid and of a side panel's list; a change of the colour filter with its reload and repaint; and
// a repaint of the grid whose texts are already laid out.
#include "app/database/db_manager/note_dao.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/pages/com_service/notes/notes_controller.h"
#include "app/pages/com_service/notes/notes_list.h"
#include "app/pages/com_service/notes/notes_page.h"
#include "bench/bench_store.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_sp_util.h"

#include <QCoreApplication>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

// Fills a temporary store with varied notes and times the notes page as it loads, filters and
// paints them into an image. NotesBench prepares the store, the preferences and the book before
// any page is made. paintPage() builds a new page in each iteration to include its first layout,
// while the filter and repaint benchmarks keep one page and paint it once before timing starts.
constexpr int kNotes = 2000;
const QSize kFullSize(1280, 800);
const QSize kSideSize(320, 900);

struct NotesBench {
    NotesBench()
    {
        // The preferences live in a temporary directory of this run and must be set up before the
        // last book is written to them below.
        must(RvGlobal::init(prefs.path() + QStringLiteral("/prefs")));
        bookId = must(WriteBookDao::importBook(QStringLiteral("长篇"), 0));
        // The full page opens on the book last chosen.
        must(RvSpUtil::setInt(NotesController::kLastBookKey, bookId));
        const QString line = QStringLiteral("主角在雨夜发现了师父留下的信，信里只写了一句话：去北方。");
        for (int i = 0; i < kNotes; ++i) {
            // Moves the store's clock on, so that successive notes are not added at the same
            // millisecond.
            store.context.advanceMillis(1);
            // The length is the smaller of the repeated 28-character line and the cut: note 0 gets
            // 20 of 28 characters, note 1 gets all 56 of its two lines, as its cut is at 57.
            must(NoteDao::addNote(line.repeated(1 + i % 7).left(20 + (i * 37) % 180), NotesController::colors()[i % 12],
                                  bookId));
        }
        QList<NoteBox> notes = must(NoteDao::getAllNotes());
        // Every ninth note is pinned, 223 of the 2,000, and every second one of these is also
        // done: index 9 is, index 18 is not.
        for (int i = 0; i < notes.size(); i += 9) {
            notes[i].isTop = 1;
            notes[i].isDone = i % 2;
            must(NoteDao::update(notes[i]));
        }
    }
    // Runs before the members are destroyed, so the preferences are closed while their directory
    // still exists.
    ~NotesBench() { RvGlobal::reset(); }

    BenchStore store;
    QTemporaryDir prefs;
    qint64 bookId = 0;
};

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void paintPage(benchmark::State& state, bool side)
{
    NotesBench bench;
    const QSize size = side ? kSideSize : kFullSize;
    QImage target(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto page = std::make_unique<NotesPage>(side, bench.bookId);
        page->resize(size);
        // The page is painted straight after this call with no turn of the event loop between, so
        // the notes must be in the model when it returns.
        page->controller()->refreshData();
        page->render(&target);
        benchmark::DoNotOptimize(target.bits());
        state.PauseTiming();
        // A page with missing notes would give a time that is too short, so the run is reported as
        // an error instead.
        if (page->model()->rowCount() != kNotes) {
            state.SkipWithError("not every note was loaded");
            break;
        }
        page.reset();
        // No event loop runs here to carry out deleteLater() calls; without this, objects waiting
        // for deletion would pile up over the iterations.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.SetLabel(
        QStringLiteral("%1 notes, page %2x%3").arg(kNotes).arg(size.width()).arg(size.height()).toStdString());
}

void BM_NotesGridLoadLayoutAndPaint(benchmark::State& state)
{
    paintPage(state, false);
}
void BM_NotesSideListLoadLayoutAndPaint(benchmark::State& state)
{
    paintPage(state, true);
}

void BM_NotesColourFilterChange(benchmark::State& state)
{
    NotesBench bench;
    NotesPage page(false, bench.bookId);
    page.resize(kFullSize);
    page.controller()->refreshData();
    QImage target(kFullSize, QImage::Format_ARGB32_Premultiplied);
    page.render(&target);
    int step = 0;
    for (auto _ : state) {
        // The index goes from 0 to 12 and back to 0, so filterColors() must hold at least 13
        // entries.
        const auto filter = NotesController::filterColors()[step++ % 13];
        page.controller()->setFilterColor(filter);
        page.render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
    state.SetLabel(QStringLiteral("%1 notes, filter cycled through the 13 entries").arg(kNotes).toStdString());
}

void BM_NotesGridRepaint(benchmark::State& state)
{
    NotesBench bench;
    NotesPage page(false, bench.bookId);
    page.resize(kFullSize);
    page.controller()->refreshData();
    QImage target(kFullSize, QImage::Format_ARGB32_Premultiplied);
    page.render(&target);
    // Delivers what the first paint left queued, so that it does not fall into the timed repaints.
    settle();
    for (auto _ : state) {
        page.render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
    state.SetLabel(QStringLiteral("%1 notes, texts laid out").arg(kNotes).toStdString());
}

} // namespace

// With no fixed iteration count the library may call a function several times, and each call
// builds its own NotesBench.
BENCHMARK(BM_NotesGridLoadLayoutAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NotesSideListLoadLayoutAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NotesColourFilterChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NotesGridRepaint)->Unit(benchmark::kMillisecond);
