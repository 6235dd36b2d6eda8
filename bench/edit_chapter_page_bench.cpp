// The editor page as the program opens it (route "/EditChapter" on a root navigator, a real store
// in a temporary folder) with a 50,000-character chapter open, at 1280 × 800: one rebuild of the
// page, as every debounced save asks for, with the layout and painting it causes. The page keeps
// its widgets and refreshes them; the content field is the same one after every rebuild.
#include "bench_store.h"
#include "chapter_page.h"

#include "app/config/app_context.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/pages/my_book/edit_chapter/chapter_content_edit.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_page.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_writing_column.h"
#include "app/router/route_map.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/widgets/overlay/rv_overlay_host.h"
#include "platform/state/navigator.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

namespace {

constexpr int kChapterChars = 50000;

// The window: a root navigator with a first page, the overlay host over it, shown off screen.
struct PageWindow {
    PageWindow()
    {
        must(RvGlobal::init(prefs.path()));
        routes = RouteMap::routeTable(app);
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = new platform::state::Navigator(nullptr, &host);
        navigator->setRouteTable(&routes);
        layout->addWidget(navigator);
        navigator->pushPage(new QLabel(QStringLiteral("首页")), QStringLiteral("/Page"));
        platform::state::Navigator::setRoot(navigator);
        new RvOverlayHost(&host);
        host.resize(1280, 800);
        host.show();
        QCoreApplication::processEvents();
    }
    ~PageWindow()
    {
        navigator->closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::state::Navigator::setRoot(nullptr);
        RvGlobal::reset();
    }

    QTemporaryDir prefs;
    AppContext app;
    platform::state::RouteTable routes;
    QWidget host;
    platform::state::Navigator* navigator;
};

// A book whose first chapter holds the bench chapter text; that chapter's id.
qint64 addBenchChapter(bool gridLines)
{
    must(WriteSpUtil::setGridLineEnable(gridLines));
    must(WriteBookDao::addBook(QStringLiteral("长夜"), QString(), QString(), QString(), QString(), 0));
    const qint64 bookId = must(WriteBookDao::getAll(true)).first().id;
    for (WriteChapterBox row : must(WriteChapterDao::getAllChapter(bookId))) {
        if (row.isGang)
            continue;
        row.content = bench_chapter::chapterText(kChapterChars);
        must(WriteChapterDao::update(&row, false));
        return row.id;
    }
    std::fprintf(stderr, "the new book has no chapter\n");
    std::abort();
}

void rebuildPage(benchmark::State& st, bool gridLines)
{
    BenchStore store;
    PageWindow window;
    const qint64 id = addBenchChapter(gridLines);
    RouteMap::goEditChapterPage(id);
    auto* page = qobject_cast<EditChapterPage*>(window.navigator->current()->page);
    if (!page) {
        st.SkipWithError("the route did not push the editor page");
        return;
    }
    auto* builder = page->findChild<RvPageBuilderBase*>();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EditChapterController* controller = page->controller();
    ChapterContentEdit* field = page->writingColumn()->contentEdit();
    const int before = builder->buildCount();
    for (auto _ : st) {
        controller->update();
        // The rebuild runs on the next turn, and its layout and painting after it.
        while (builder->rebuildPending())
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    st.counters["chapter_chars"] = double(field->plainText().size());
    st.counters["rebuilds"] = builder->buildCount() - before;
    st.counters["same_field"] = page->writingColumn()->contentEdit() == field ? 1 : 0;
    st.SetLabel(gridLines ? "50,000 characters, ruled lines on, 1280x800" : "50,000 characters, 1280x800");
}

void BM_EditorPageRebuild50k(benchmark::State& st) { rebuildPage(st, false); }
void BM_EditorPageRebuild50kRuledLines(benchmark::State& st) { rebuildPage(st, true); }

// Wall time: a rebuild is one frame of the UI thread.
BENCHMARK(BM_EditorPageRebuild50k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorPageRebuild50kRuledLines)->Unit(benchmark::kMillisecond);

} // namespace
