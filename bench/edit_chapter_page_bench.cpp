// The editor page as the program opens it (route "/EditChapter" on a root navigator, a real store
// in a temporary folder) with a 50,000-character chapter open, at 1280 × 800: one rebuild of the
// page, as every debounced save asks for, with the layout and painting it causes. The page keeps
// its widgets and refreshes them; the content field is the same one after every rebuild.
#include "chapter_page.h"
#include "editor_page_window.h"

#include "app/pages/my_book/edit_chapter/chapter_content_edit.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_page.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_writing_column.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/page/rv_page_builder.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kChapterChars = 50000;

void rebuildPage(benchmark::State& st, bool gridLines)
{
    BenchStore store;
    PageWindow window;
    must(WriteSpUtil::setGridLineEnable(gridLines));
    const qint64 id = addBenchChapter(bench_chapter::chapterText(kChapterChars));
    EditChapterPage* page = window.openEditor(id);
    if (!page) {
        st.SkipWithError("the route did not push the editor page");
        return;
    }
    auto* builder = page->findChild<RvPageBuilderBase*>();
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
