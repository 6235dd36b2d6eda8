// The setting-cards tab on a card type of 1,000 cards (each with a remark, aliases, tags and two
// attributes): the controller's load, then the page's load, model, first layout and paint; and a
// drag that renumbers and stores all 1,000.
#include "app/config/app_context.h"
#include "app/database/db_manager/card_dao.h"
#include "app/database/db_manager/card_type_dao.h"
#include "app/pages/my_book/book_detail/card_controller.h"
#include "app/pages/my_book/book_detail/card_page.h"
#include "app/pages/my_book/book_detail/planning_tab_host.h"
#include "bench/bare_list_floor.h"
#include "bench/bench_store.h"
#include "lumenkit/config/rv_global.h"
#include "platform/state/registry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

constexpr int kCards = 1000;
const QSize kPageSize(420, 900);
// No book is stored under this id; the card type, the cards and the controllers only have to agree
// on it.
constexpr qint64 kBookId = 7;

struct CardBench {
    CardBench()
    {
        must(RvGlobal::init(prefs.path() + QStringLiteral("/prefs")));
        // The type comes first because each card below carries its id.
        typeId = must(CardTypeDao::addCardType(QStringLiteral("人物"), kBookId));
        QList<CardBox> cards;
        // One block is reserved for all cards, and card i takes first + i, so the ids are distinct
        // and run in the same order as sortIndex.
        const qint64 first = store.context.nanoTimeBlock(kCards);
        for (int i = 0; i < kCards; ++i) {
            CardBox card;
            card.id = first + i;
            card.name = QStringLiteral("角色%1").arg(i);
            card.remark = QStringLiteral("第%1个角色的备注，写得稍长一些，好让它折成两行到三行来显示。").arg(i).repeated(2);
            card.aliasName = QStringLiteral("别名甲|别名乙");
            card.labels = QStringLiteral("主角|剑客|青城派");
            card.customAttrs = QStringLiteral(R"([{"name":"年龄","value":"十八"},{"name":"门派","value":"青城"}])");
            card.bookId = kBookId;
            card.typeId = typeId;
            card.sortIndex = i;
            // Cards with an odd index are highlighted, half of them.
            card.isHighlight = i % 2;
            cards.append(card);
        }
        must(CardDao::putAll(cards));
    }
    ~CardBench()
    {
        // The library may call a benchmark function several times while it settles the iteration
        // count, and each call builds a new CardBench. Process-wide state is therefore cleared
        // here, while the members, among them the temporary preferences folder, still exist.
        platform::state::Registry::instance().clear();
        RvGlobal::reset();
    }

    BenchStore store;
    QTemporaryDir prefs;
    AppContext app;
    qint64 typeId = 0;
};

void BM_CardControllerLoad(benchmark::State& state)
{
    CardBench bench;
    CardController controller;
    controller.bookId = kBookId;
    for (auto _ : state) {
        // The same controller is reloaded each time, so from the second pass on it replaces a list
        // that is already filled.
        controller.refreshData();
        benchmark::DoNotOptimize(controller.state.cards.size());
    }
    state.SetLabel(QStringLiteral("%1 cards in one type").arg(kCards).toStdString());
}

// Its floor, in the same iterations: a bare QListView of uniform rows over as many names, laid out
// and painted at the same size.
void BM_CardPageLoadLayoutAndPaint(benchmark::State& state)
{
    CardBench bench;
    QImage target(kPageSize, QImage::Format_ARGB32_Premultiplied);
    QStringList names;
    for (int i = 0; i < kCards; ++i)
        names << QStringLiteral("卡片%1").arg(i);
    double pageSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        // The library's own time for an iteration covers the page and the bare list together, so
        // this clock takes the page's share alone for page_ms.
        QElapsedTimer clock;
        clock.start();
        auto page = std::make_unique<CardPage>(planningDetailHostOf(kBookId, bench.app));
        page->resize(kPageSize);
        // The book id must be set before refreshData, which loads by it.
        page->controller()->bookId = kBookId;
        page->controller()->refreshData();
        page->render(&target);
        benchmark::DoNotOptimize(target.bits());
        pageSeconds += clock.nsecsElapsed() / 1e9;

        bareSeconds += bareListSeconds(names, kPageSize, target);

        state.PauseTiming();
        page.reset();
        // No event loop runs here, so objects waiting for deleteLater would pile up over the
        // iterations unless their deletion is sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["page_ms"] = pageSeconds / n * 1e3;
    state.counters["bare_list_ms"] = bareSeconds / n * 1e3;
    // Both totals span the same iterations, so their quotient needs no division by n. A zero floor
    // gives 0 instead of a division by zero.
    state.counters["ratio_to_bare"] = bareSeconds > 0 ? pageSeconds / bareSeconds : 0;
    state.SetLabel(QStringLiteral("%1 cards, page %2x%3").arg(kCards).arg(kPageSize.width()).arg(kPageSize.height()).toStdString());
}

void BM_CardDragRenumbersAll(benchmark::State& state)
{
    CardBench bench;
    CardController controller;
    controller.bookId = kBookId;
    // The list is loaded once, untimed, because swapCard is given positions in it.
    controller.refreshData();
    int step = 0;
    for (auto _ : state) {
        // Even steps drag from position 0 to 999 and odd steps from 999 back to 0. Each drag spans
        // the whole list, so every card's position changes, and each second drag undoes the one
        // before it.
        const bool down = step++ % 2 == 0;
        must(controller.swapCard(down ? 0 : kCards - 1, down ? kCards - 1 : 0));
    }
    state.SetLabel(QStringLiteral("%1 cards renumbered and stored").arg(kCards).toStdString());
}

} // namespace

BENCHMARK(BM_CardControllerLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CardPageLoadLayoutAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CardDragRenumbersAll)->Unit(benchmark::kMillisecond);
