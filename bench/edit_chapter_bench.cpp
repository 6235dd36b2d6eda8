// The chapter editor's controller with a shown chapter field on the real store: opening a
// 3,000,000-character chapter until it is shown and focused (time and peak memory, beside a bare
// QPlainTextEdit on the same text), a key through the editor page with its repaint in chapters of
// 50,000, 500,000 and 3,000,000 characters beside a bare QPlainTextEdit in the same run (also with
// the dialogue highlight on), and switching between two open 50,000-character tags.
#include "bench_store.h"
#include "chapter_page.h"
#include "page_key.h"
#include "shown_editor.h"

#include "app/utils/rich_editor.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/writer_text_edit.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

constexpr int kBig = 3000000;
constexpr int kSmall = 50000;

double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The resident peak since the last resetPeakRss() (the kernel's high-water mark, which can be reset,
// unlike getrusage's), so that one step's peak is not the peak of what ran before it.
double peakRssSinceResetMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

void resetPeakRss()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

void sendKey(QWidget* w, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

void BM_OpenChapter3M(benchmark::State& st)
{
    EditorBench bench({kBig});
    AppContext app;
    // What storing the chapter in the bench's own store took, before the editor opens it.
    st.counters["store_setup_peak_rss_mb"] = peakRssMb();
    // The open's own peak: the high-water mark is reset before each open, so neither the store
    // setup (which builds and writes the whole chapter) nor the previous close counts.
    double openPeak = 0;
    resetPeakRss();
    for (auto _ : st) {
        auto editor = std::make_unique<ShownEditor>(app, bench.ids.first());
        editor->openAndShow();
        // Closing (with its save) is not part of opening.
        st.PauseTiming();
        openPeak = std::max(openPeak, peakRssSinceResetMb());
        editor.reset();
        resetPeakRss();
        st.ResumeTiming();
    }
    st.counters["chapter_chars"] = kBig;
    // Resetting the high-water mark resets getrusage's peak too: only the open's own is printed.
    st.counters["open_peak_rss_mb"] = openPeak;
}

void BM_OpenBarePlainTextEdit3M(benchmark::State& st)
{
    const QString text = bench_chapter::chapterText(kBig);
    double openPeak = 0;
    for (auto _ : st) {
        st.PauseTiming();
        resetPeakRss();
        st.ResumeTiming();
        {
            QPlainTextEdit edit;
            edit.resize(900, 700);
            edit.setPlainText(text);
            edit.show();
            edit.setFocus();
            QCoreApplication::processEvents();
            st.PauseTiming();
            openPeak = std::max(openPeak, peakRssSinceResetMb());
            st.ResumeTiming();
        }
    }
    st.counters["chapter_chars"] = kBig;
    st.counters["open_peak_rss_mb"] = openPeak;
}

// A key through the editor page and its repaint, beside a bare field on the same text.
void BM_KeyThroughPage(benchmark::State& st)
{
    page_key::typeThroughPage(st, {bench_chapter::chapterText(int(st.range(0)))});
}

// The same with the dialogue highlight on, over text with a dialogue in every paragraph, where every
// key moves thousands of regions.
void BM_KeyThroughPageDialogueHighlight(benchmark::State& st)
{
    page_key::typeThroughPage(st, {dialogueText(int(st.range(0))), true});
}

// The same with the caret just inside the dialogue nearest the middle, so that every key changes the
// highlight of the paragraph it is typed in.
void BM_KeyThroughPageInsideDialogue(benchmark::State& st)
{
    const QString text = dialogueText(int(st.range(0)));
    page_key::typeThroughPage(st, {text, true, {}, int(text.indexOf(QChar(u'“'), text.size() / 2)) + 1});
}

// The same with the dialogue highlight on over text without quotes, where the search for the next
// match finds none.
void BM_KeyThroughPageDialogueRuleNoQuotes(benchmark::State& st)
{
    page_key::typeThroughPage(st, {bench_chapter::chapterText(int(st.range(0))), true});
}

void BM_SwitchTwoTags50kOneDirty(benchmark::State& st)
{
    EditorBench bench({kSmall, kSmall});
    AppContext app;
    ShownEditor editor(app, bench.ids.first());
    editor.openAndShow();
    editor.controller.changeChapter(bench.ids.last());
    int next = 0;
    for (auto _ : st) {
        sendKey(editor.edit, QStringLiteral("字"));
        editor.controller.changeChapter(bench.ids[next]);
        next = 1 - next;
    }
    st.counters["chapter_chars"] = kSmall;
}

BENCHMARK(BM_OpenChapter3M)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);
BENCHMARK(BM_OpenBarePlainTextEdit3M)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);
BENCHMARK(BM_KeyThroughPage)->Arg(kSmall)->Arg(500000)->Arg(kBig)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_KeyThroughPageDialogueHighlight)->Arg(kSmall)->Arg(500000)->Arg(kBig)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_KeyThroughPageInsideDialogue)->Arg(kSmall)->Arg(500000)->Arg(kBig)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_KeyThroughPageDialogueRuleNoQuotes)->Arg(kBig)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_SwitchTwoTags50kOneDirty)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(50);

} // namespace
