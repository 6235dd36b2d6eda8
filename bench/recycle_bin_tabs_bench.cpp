// The recycle bin's four planning lists on 500 trashed records of each kind (cards with a remark,
// aliases, tags and two attributes; timelines and mind maps with a remark; relation graphs, half
// of them in a book): one list's load, model, first layout and paint at the bin's size, and a
// search's reload of a shown list. The bin page's own benchmark times the page around them.
#include "app/database/tables/card_box.h"
#include "app/database/tables/mind_map_box.h"
#include "app/database/tables/relation_box.h"
#include "app/database/tables/time_line_box.h"
#include "app/pages/com_service/recycle_bin/card_trash_view.h"
#include "app/pages/com_service/recycle_bin/mind_map_trash_view.h"
#include "app/pages/com_service/recycle_bin/relation_trash_view.h"
#include "app/pages/com_service/recycle_bin/time_line_trash_view.h"
#include "app/pages/my_book/book_detail/planning_list_view.h"
#include "bench/bench_store.h"
#include "bench/first_rows_painted.h"
#include "lumenkit/config/rv_global.h"

#include <QCoreApplication>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

constexpr int kEach = 500;
const QSize kSize(1000, 700);

template <class R>
void putTrashed(BenchStore& store, const std::function<void(R&, int)>& fill)
{
    QList<R> rows;
    const qint64 first = store.context.nanoTimeBlock(kEach);
    for (int i = 0; i < kEach; ++i) {
        R row;
        row.id = first + i;
        row.isDelete = 1;
        row.createTime = 1000 + i;
        row.updateTime = 1000 + i;
        fill(row, i);
        rows.append(row);
    }
    must(dao::box<R>().putMany(rows));
}

struct BinBench {
    BinBench()
    {
        must(RvGlobal::init(prefs.path() + QStringLiteral("/prefs")));
        putTrashed<CardBox>(store, [](CardBox& c, int i) {
            c.name = QStringLiteral("角色%1").arg(i);
            c.remark = QStringLiteral("第%1个角色的备注，写得稍长一些，好让它折成两行到三行来显示。").arg(i).repeated(2);
            c.aliasName = QStringLiteral("别名甲|别名乙");
            c.labels = QStringLiteral("主角|剑客|青城派");
            c.customAttrs = QStringLiteral(R"([{"name":"年龄","value":"十八"},{"name":"门派","value":"青城"}])");
            c.bookId = 7;
        });
        putTrashed<TimeLineBox>(store, [](TimeLineBox& t, int i) {
            t.name = QStringLiteral("时间轴%1").arg(i);
            t.remark = QStringLiteral("这条时间轴记下了第%1卷的主要事件。").arg(i);
            t.bookId = 7;
        });
        putTrashed<RelationBox>(store, [](RelationBox& g, int i) {
            g.name = QStringLiteral("人物关系图%1").arg(i);
            g.bookId = i % 2 ? 7 : 0;
        });
        putTrashed<MindMapBox>(store, [](MindMapBox& m, int i) {
            m.title = QStringLiteral("思维导图%1").arg(i);
            m.remark = QStringLiteral("第%1张导图的备注。").arg(i);
            m.bookId = 7;
        });
    }
    ~BinBench() { RvGlobal::reset(); }

    BenchStore store;
    QTemporaryDir prefs;
};

template <class View>
void loadLayoutAndPaint(benchmark::State& state, const std::function<View*()>& make, const char* kind)
{
    BinBench bench;
    for (auto _ : state) {
        std::unique_ptr<View> view(make());
        FirstRowsPainted painted(view->listView());
        view->resize(kSize);
        view->setQuery({QString(), 1});
        // A tab loads when it is shown; the window's own paint shows the first entries.
        view->show();
        const bool shown = painted.wait();
        state.PauseTiming();
        if (!shown)
            state.SkipWithError("the list painted no entry");
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.SetLabel(QStringLiteral("%1 trashed %2, %3x%4").arg(kEach).arg(QString::fromUtf8(kind)).arg(kSize.width())
                       .arg(kSize.height()).toStdString());
}

void BM_CardTrashFirstPaint(benchmark::State& state)
{
    loadLayoutAndPaint<CardTrashView>(state, [] { return new CardTrashView(false, {}); }, "cards");
}
void BM_TimeLineTrashFirstPaint(benchmark::State& state)
{
    loadLayoutAndPaint<TimeLineTrashView>(state, [] { return new TimeLineTrashView(false, {}); }, "timelines");
}
void BM_RelationTrashFirstPaint(benchmark::State& state)
{
    loadLayoutAndPaint<RelationTrashView>(state, [] { return new RelationTrashView(false, {}); }, "relation graphs");
}
void BM_MindMapTrashFirstPaint(benchmark::State& state)
{
    loadLayoutAndPaint<MindMapTrashView>(state, [] { return new MindMapTrashView(); }, "mind maps");
}

// A shown card list reloaded by a search text and painted again, alternating between a text that
// keeps every card and one that keeps a tenth of them.
void BM_CardTrashSearchReload(benchmark::State& state)
{
    BinBench bench;
    CardTrashView view(false, {});
    view.resize(kSize);
    FirstRowsPainted painted(view.listView());
    view.show();
    qint64 stamp = 0;
    for (auto _ : state) {
        view.setQuery({stamp % 2 ? QStringLiteral("角色1") : QStringLiteral("角色"), ++stamp});
        painted.again();
        if (!painted.wait()) {
            state.SkipWithError("the list painted no entry");
            return;
        }
    }
    state.SetLabel(QStringLiteral("%1 trashed cards, a search text typed").arg(kEach).toStdString());
}

} // namespace

BENCHMARK(BM_CardTrashFirstPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimeLineTrashFirstPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelationTrashFirstPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MindMapTrashFirstPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CardTrashSearchReload)->Unit(benchmark::kMillisecond);
