// The chapter history page's compare view as the program opens it (route "/ChapterHistory", a real
// store in a temporary folder, 1280 × 800 off screen): a chapter of 50,000 characters whose
// newest version is a minute's writing older than the text in the editor (a sentence rewritten in
// the middle, a few characters deleted, about 80 added at the end). Timed from the click on the
// compare switch until the difference has been drawn. Between runs, untimed, the switch is turned
// off again, which shows the version on its own.
//
// The floor, in the same run: a bare QPlainTextEdit of the same size taking the editor's text and
// drawing it.
#include "editor_page_window.h"
#include "tests/support/paint_recorder.h"

#include "app/database/db_manager/write_chapter_history_dao.h"
#include "app/pages/my_book/edit_chapter/chapter_history/chapter_history_controller.h"
#include "app/pages/my_book/edit_chapter/chapter_history/chapter_history_page.h"
#include "app/router/route_map.h"
#include "app/widgets/vn_diff_text.h"
#include "lumenkit/widgets/button/rv_switch_button.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <benchmark/benchmark.h>
#include <random>

namespace {

constexpr int kCommonCharacters = 3000;

// Prose-like text: paragraphs of 60 to 400 characters drawn from a few thousand ideographs (about
// as many distinct ones as a long chapter holds), with commas and full stops, each paragraph
// indented by two ideographic spaces.
QString proseText(std::mt19937& rng, int characters)
{
    std::uniform_int_distribution<int> ideograph(0x4E00, 0x4E00 + kCommonCharacters);
    std::uniform_int_distribution<int> paragraphLength(60, 400);
    std::uniform_int_distribution<int> clause(6, 18);
    QString text;
    text.reserve(characters + 400);
    while (text.size() < characters) {
        text += QStringLiteral("\u3000\u3000");
        const int length = paragraphLength(rng);
        for (int n = 0, next = clause(rng); n < length; ++n) {
            if (n == next) {
                text += n + 20 > length ? QChar(u'。') : QChar(u'，');
                next += clause(rng);
                continue;
            }
            text += QChar(char16_t(ideograph(rng)));
        }
        text += QStringLiteral("。\n");
    }
    text.truncate(characters);
    return text;
}

void waitForPaint(const PaintRecorder& counter, int before)
{
    while (counter.paints == before)
        QCoreApplication::processEvents();
}

void BM_HistoryCompareOpen(benchmark::State& state)
{
    BenchStore store;
    PageWindow window;
    std::mt19937 rng(5);
    const QString older = proseText(rng, int(state.range(0)));
    QString newer = older;
    newer.replace(newer.size() / 2, 12, proseText(rng, 15).mid(2));
    newer.remove(newer.size() / 3, 4);
    newer += proseText(rng, 80).mid(2);
    const qint64 chapterId = addBenchChapter(newer);
    must(WriteChapterHistoryDao::addHistory(0, chapterId, QStringLiteral("第一章"), older, 0, 0));

    RouteMap::goChapterHistoryPage(chapterId, newer, [](std::optional<qint64>) {});
    auto* page = qobject_cast<ChapterHistoryPage*>(window.navigator->current()->page);
    if (!page) {
        state.SkipWithError("the route did not push the history page");
        return;
    }
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QAbstractButton* compare = page->compareSwitch();
    PaintRecorder painted(page->diffText()->viewport());
    QElapsedTimer timer;
    double pageSeconds = 0;
    for (auto _ : state) {
        const int before = painted.paints;
        timer.start();
        compare->click();
        waitForPaint(painted, before);
        pageSeconds += double(timer.nsecsElapsed()) / 1e9;
        state.PauseTiming();
        compare->click();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        state.ResumeTiming();
    }

    // The floor: a bare plain-text field in the same place, taking the same text and drawing it.
    const QRect area = page->versionScroll()->geometry();
    QPlainTextEdit bare;
    bare.setGeometry(area);
    bare.show();
    PaintRecorder barePainted(bare.viewport());
    QCoreApplication::processEvents();
    double floorSeconds = 0;
    const int runs = int(state.iterations());
    for (int i = 0; i < runs; ++i) {
        bare.clear();
        for (int k = 0; k < 3; ++k)
            QCoreApplication::processEvents();
        const int before = barePainted.paints;
        timer.start();
        bare.setPlainText(newer);
        waitForPaint(barePainted, before);
        floorSeconds += double(timer.nsecsElapsed()) / 1e9;
    }
    const double pageMs = pageSeconds * 1000 / runs;
    const double floorMs = floorSeconds * 1000 / runs;
    state.counters["page_ms"] = pageMs;
    state.counters["floor_ms"] = floorMs;
    state.counters["ratio"] = floorMs > 0 ? pageMs / floorMs : 0;
    state.counters["characters"] = double(newer.size());
    state.counters["pieces"] = double(page->diffText()->diffs().size());
}

} // namespace

BENCHMARK(BM_HistoryCompareOpen)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(5);
