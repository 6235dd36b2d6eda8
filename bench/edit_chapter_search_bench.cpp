// The editor's in-chapter search on a 3,000,000-character chapter with 30,000 occurrences of the
// search text, the chapter field shown off screen: searching it (matches and their boxes), and
// replacing every occurrence until the field, the live counts and the matches have followed, with
// the layout and painting that the change causes. Each replace-all is one undo step: undoing it
// once brings the chapter back, which each iteration checks before it restores the text.
#include "page_key.h"
#include "shown_editor.h"

#include "app/utils/write_count_util.h"

#include <QKeyEvent>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kChars = 3000000;
constexpr int kOccurrences = 30000;
const QString kTerm = QStringLiteral("星河");

// The bench chapter with the term written over it every 100 characters.
QString chapterWithTerm()
{
    QString text = bench_chapter::chapterText(kChars);
    for (int i = 0; i < kOccurrences; ++i) {
        const int at = i * (kChars / kOccurrences) + 40;
        text[at] = kTerm[0];
        text[at + 1] = kTerm[1];
    }
    return text;
}

void BM_SearchChapter3M(benchmark::State& st)
{
    EditorBench bench(EditorBench::Contents{{chapterWithTerm()}});
    AppContext app;
    ShownEditor editor(app, bench.ids.first());
    editor.openAndShow();
    editor.controller.findAndReplace();
    for (auto _ : st) {
        editor.controller.searchFor(kTerm);
        QCoreApplication::processEvents();
    }
    st.counters["matches"] = double(editor.controller.state.searchMatches.size());
    st.counters["boxes"] = double(editor.controller.state.wordRects.size());
}

void BM_ReplaceAll30kIn3M(benchmark::State& st)
{
    const QString text = chapterWithTerm();
    EditorBench bench(EditorBench::Contents{{text}});
    AppContext app;
    ShownEditor editor(app, bench.ids.first());
    editor.openAndShow();
    EditChapterController& c = editor.controller;
    c.findAndReplace();
    int undoneByOneStep = 0;
    for (auto _ : st) {
        st.PauseTiming();
        c.setText(text);
        c.searchFor(kTerm);
        QCoreApplication::processEvents();
        if (c.state.searchMatches.size() != kOccurrences) {
            st.SkipWithError("the occurrences were not found");
            break;
        }
        st.ResumeTiming();
        c.replaceAll(QString());
        QCoreApplication::processEvents();
        st.PauseTiming();
        const bool counted = c.liveCharCount() == WriteTextCountUtil::charCount(editor.edit->toPlainText());
        if (!c.state.searchMatches.isEmpty() || !counted) {
            st.SkipWithError("not counted or searched again");
            break;
        }
        c.undo();
        undoneByOneStep += editor.edit->toPlainText() == text ? 1 : 0;
        st.ResumeTiming();
    }
    st.counters["occurrences"] = kOccurrences;
    st.counters["chapter_chars"] = kChars;
    st.counters["undone_by_one_step"] = benchmark::Counter(undoneByOneStep, benchmark::Counter::kAvgIterations);
}

// A key typed in the middle of the chapter through the editor page while the search bar stands
// with its 30,000 matches, with the repaint it causes, beside a bare field on the same text: the
// matches follow the edit and their boxes are measured again.
void BM_KeyThroughPageWhileSearching3M(benchmark::State& st)
{
    page_key::typeThroughPage(st, {chapterWithTerm(), false, kTerm});
}

BENCHMARK(BM_SearchChapter3M)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);
BENCHMARK(BM_ReplaceAll30kIn3M)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(5);
BENCHMARK(BM_KeyThroughPageWhileSearching3M)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace
