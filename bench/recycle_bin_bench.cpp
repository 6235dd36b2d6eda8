// The recycle bin over a full bin: 3,000 trashed chapters of 3,000 characters (each with ten
// history versions) and 500 trashed records of every other kind (outline items, cards, timelines
// with an event, relation graphs with a person and a link, mind maps with a node). Measures the
// page from its making to the first paint of the chapter tab, a search reload of the shown tab
// with its repaint (and the longest turn of the event loop meanwhile: the search is read on the
// store's reading thread, and the window goes on answering), and "清空所有". The first two run on that bin alone and
// again in a library of 30,000 chapters, the 27,000 not trashed of the same length (a bin holds a part of a library).
//
// The floor, measured in the same run and the same iterations: the query the chapter tab runs
// (every trashed chapter, or those whose name or text holds the search text, the most recently
// trashed first, with what the cards show: id, name, counts, time of deletion) with raw SQLite on
// its own connection to the same store file, every value read and the names decoded. Each figure
// is written with the floor's and their ratio.
#include "app/database/tables/card_box.h"
#include "app/database/tables/mind_map_box.h"
#include "app/database/tables/mind_map_node_box.h"
#include "app/database/tables/relation_box.h"
#include "app/database/tables/relation_link_box.h"
#include "app/database/tables/relation_node_box.h"
#include "app/database/tables/time_line_box.h"
#include "app/database/tables/time_line_event_box.h"
#include "app/database/tables/write_chapter_box.h"
#include "app/database/tables/write_chapter_history_box.h"
#include "app/pages/com_service/recycle_bin/chapter_trash_controller.h"
#include "app/pages/com_service/recycle_bin/chapter_trash_list.h"
#include "app/pages/com_service/recycle_bin/chapter_trash_view.h"
#include "app/pages/com_service/recycle_bin/recycle_bin_controller.h"
#include "app/pages/com_service/recycle_bin/recycle_bin_page.h"
#include "app/pages/com_service/recycle_bin/recycle_bin_purge.h"
#include "bench/bench_store.h"
#include "bench/first_rows_painted.h"
#include "bench/raw_sqlite.h"
#include "lumenkit/config/rv_global.h"
#include "platform/state/registry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kChapters = 3000;
constexpr int kChapterLength = 3000;
constexpr int kVersions = 10;
constexpr int kOthers = 500;
const QSize kPageSize(1280, 800);

template <class R>
QList<R> numbered(int count, qint64 first, const std::function<void(R&, int)>& fill)
{
    QList<R> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        R row;
        row.id = first + i;
        row.createTime = 1'700'000'000'000 + i;
        if constexpr (requires { row.updateTime; })
            row.updateTime = row.createTime;
        fill(row, i);
        rows.append(row);
    }
    return rows;
}

template <class R>
void putAll(QList<R> rows)
{
    must(dao::box<R>().putMany(rows));
}

struct BinBench {
    explicit BinBench(int liveChapters = 0)
    {
        must(RvGlobal::init(prefs.path() + QStringLiteral("/prefs")));
        fill(liveChapters);
    }
    ~BinBench()
    {
        platform::state::Registry::instance().clear();
        RvGlobal::reset();
    }

    void fill(int liveChapters)
    {
        const QString body = QStringLiteral("　　雨下了一整夜，城南的巷子里积满了水。").repeated(kChapterLength / 20).left(kChapterLength);
        putAll<WriteChapterBox>(numbered<WriteChapterBox>(liveChapters, store.context.nanoTimeBlock(liveChapters),
                                                          [&](WriteChapterBox& c, int i) {
                                                              c.name = QStringLiteral("第%1章").arg(kChapters + i);
                                                              c.content = body;
                                                              c.charCount = c.textCount = c.content.size();
                                                              c.bookId = 1;
                                                              c.juanId = 2;
                                                          }));
        const qint64 chapters = store.context.nanoTimeBlock(kChapters + kOthers);
        putAll<WriteChapterBox>(numbered<WriteChapterBox>(kChapters + kOthers, chapters,
            [&](WriteChapterBox& c, int i) {
                const bool gang = i >= kChapters;
                c.name = (gang ? QStringLiteral("大纲%1") : QStringLiteral("第%1章")).arg(i);
                c.content = gang ? body.left(300) : body;
                c.charCount = c.textCount = c.content.size();
                c.bookId = 1;
                c.juanId = gang ? -1 : 2;
                c.isGang = gang;
                c.isDelete = true;
                c.deleteTime = 1'700'000'000'000 + i;
            }));
        putAll<WriteChapterHistoryBox>(numbered<WriteChapterHistoryBox>(
            kChapters * kVersions, store.context.nanoTimeBlock(kChapters * kVersions),
            [&](WriteChapterHistoryBox& h, int i) {
                h.chapterId = chapters + i / kVersions;
                h.bookId = 1;
                h.title = QStringLiteral("第%1章").arg(i / kVersions);
                h.content = body;
                h.previewContent = body.left(200);
            }));
        putAll<CardBox>(numbered<CardBox>(kOthers, store.context.nanoTimeBlock(kOthers),
            [](CardBox& c, int i) { c.name = QStringLiteral("卡片%1").arg(i); c.bookId = 1; c.isDelete = 1; }));
        const qint64 lines = store.context.nanoTimeBlock(kOthers);
        putAll<TimeLineBox>(numbered<TimeLineBox>(kOthers, lines,
            [](TimeLineBox& t, int i) { t.name = QStringLiteral("时间轴%1").arg(i); t.bookId = 1; t.isDelete = 1; }));
        putAll<TimeLineEventBox>(numbered<TimeLineEventBox>(kOthers, store.context.nanoTimeBlock(kOthers),
            [&](TimeLineEventBox& e, int i) { e.events = QStringLiteral("事件"); e.timeLineId = lines + i; e.isDelete = 1; }));
        const qint64 graphs = store.context.nanoTimeBlock(kOthers);
        putAll<RelationBox>(numbered<RelationBox>(kOthers, graphs,
            [](RelationBox& r, int i) { r.name = QStringLiteral("关系图%1").arg(i); r.bookId = 1; r.isDelete = 1; }));
        putAll<RelationNodeBox>(numbered<RelationNodeBox>(kOthers, store.context.nanoTimeBlock(kOthers),
            [&](RelationNodeBox& n, int i) { n.name = QStringLiteral("人"); n.relationId = graphs + i; n.isDelete = 1; }));
        putAll<RelationLinkBox>(numbered<RelationLinkBox>(kOthers, store.context.nanoTimeBlock(kOthers),
            [&](RelationLinkBox& l, int i) { l.relation = QStringLiteral("友"); l.relationId = graphs + i; l.isDelete = 1; }));
        const qint64 maps = store.context.nanoTimeBlock(kOthers);
        putAll<MindMapBox>(numbered<MindMapBox>(kOthers, maps,
            [](MindMapBox& m, int i) { m.title = QStringLiteral("导图%1").arg(i); m.bookId = 1; m.isDelete = 1; }));
        putAll<MindMapNodeBox>(numbered<MindMapNodeBox>(kOthers, store.context.nanoTimeBlock(kOthers),
            [&](MindMapNodeBox& n, int i) { n.content = QStringLiteral("节点"); n.mapId = maps + i; n.isDelete = 1; }));
    }

    BenchStore store;
    QTemporaryDir prefs;
};

QString label(const char* what, int liveChapters = 0)
{
    QString text = QStringLiteral("%1: %2 chapters of %3 characters, %4 of every other kind")
                       .arg(QString::fromLatin1(what))
                       .arg(kChapters)
                       .arg(kChapterLength)
                       .arg(kOthers);
    if (liveChapters > 0)
        text += QStringLiteral(", beside %1 chapters not trashed").arg(liveChapters);
    return text;
}

// The chapter tab's search with raw SQLite: its own connection to the store's file, the statement
// prepared once.
class TrashSearchFloor {
public:
    explicit TrashSearchFloor(const QString& file)
    {
        check(sqlite3_open_v2(QFile::encodeName(file).constData(), &_db, SQLITE_OPEN_READONLY, nullptr), "open");
        // What the tab's cards show, of every trashed chapter or of those the search text finds.
        const QByteArray listed = "SELECT \"id\", \"name\", \"charCount\", \"textCount\", \"deleteTime\" FROM "
                                  "\"WriteChapterBox\" WHERE \"isType\" = 0 AND \"isDelete\" = 1 AND \"isGang\" = 0";
        const QByteArray order = " ORDER BY \"deleteTime\" DESC, \"id\" ASC";
        const QByteArray search
            = listed + " AND (\"content\" IS NULL OR instr(\"name\", ?1) > 0 OR instr(\"content\", ?1) > 0)" + order;
        check(sqlite3_prepare_v2(_db, search.constData(), -1, &_search, nullptr), "search");
        const QByteArray list = listed + order;
        check(sqlite3_prepare_v2(_db, list.constData(), -1, &_list, nullptr), "list");
    }
    ~TrashSearchFloor()
    {
        sqlite3_finalize(_list);
        sqlite3_finalize(_search);
        sqlite3_close(_db);
    }

    // The seconds the search took; `found` gets the rows found.
    double search(const QString& text, qint64& found)
    {
        QElapsedTimer clock;
        clock.start();
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(_search, 1, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
        readAll(_search, found);
        return clock.nsecsElapsed() / 1e9;
    }

    // The seconds the tab's list of every trashed chapter took, without their texts.
    double list(qint64& found)
    {
        QElapsedTimer clock;
        clock.start();
        readAll(_list, found);
        return clock.nsecsElapsed() / 1e9;
    }

private:
    void check(int rc, const char* what) { raw_sqlite::check(rc, _db, what); }
    // Every column of every row, texts decoded.
    static void readAll(sqlite3_stmt* statement, qint64& found)
    {
        qint64 sink = 0;
        const int columns = sqlite3_column_count(statement);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            ++found;
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_column_type(statement, c) == SQLITE_TEXT)
                    sink += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)),
                                              sqlite3_column_bytes(statement, c))
                                .size();
                else
                    sink += sqlite3_column_int64(statement, c);
            }
        }
        sqlite3_reset(statement);
        benchmark::DoNotOptimize(sink);
    }

    sqlite3* _db = nullptr;
    sqlite3_stmt* _search = nullptr;
    sqlite3_stmt* _list = nullptr;
};

// The searches run in turn: a name prefix (a few hundred rows), a word of every text (all rows),
// a longer name prefix (a few rows).
const QStringList& searchTexts()
{
    static const QStringList texts{QStringLiteral("第1"), QStringLiteral("巷子"), QStringLiteral("第29")};
    return texts;
}

void reportAgainstFloor(benchmark::State& state, double seconds, double floorSeconds, qint64 found, const char* what,
                        int liveChapters = 0)
{
    const double n = double(state.iterations());
    state.counters["page_ms"] = seconds * 1000 / n;
    state.counters["floor_ms"] = floorSeconds * 1000 / n;
    state.counters["ratio"] = seconds / floorSeconds;
    state.counters["rows_found"] = double(found) / n;
    state.SetLabel(QStringLiteral("%1; floor: the same query with raw SQLite on the same file")
                       .arg(label(what, liveChapters))
                       .toStdString());
}

void BM_RecycleBinFirstTabPainted(benchmark::State& state)
{
    const int live = int(state.range(0));
    BinBench bench(live);
    TrashSearchFloor floor(bench.store.dir.filePath(QStringLiteral("data.db")));
    double seconds = 0;
    double floorSeconds = 0;
    qint64 found = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // The window's own paint, as the event loop gives it; no second paint into an image.
        auto page = std::make_unique<RecycleBinPage>(new RecycleBinController(false));
        ChapterTrashList* list = qobject_cast<ChapterTrashView*>(page->lists().first())->list();
        FirstRowsPainted painted(list);
        page->resize(kPageSize);
        page->show();
        const bool shown = painted.wait();
        seconds += clock.nsecsElapsed() / 1e9;
        state.PauseTiming();
        if (!shown)
            state.SkipWithError("the chapter tab painted no card");
        floorSeconds += floor.list(found);
        if (list->rowModel()->rowCount() != kChapters)
            state.SkipWithError("the chapter tab did not load");
        page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    reportAgainstFloor(state, seconds, floorSeconds, found, "making to first paint", live);
}

void BM_RecycleBinSearchReloadsShownTab(benchmark::State& state)
{
    const int live = int(state.range(0));
    BinBench bench(live);
    auto page = std::make_unique<RecycleBinPage>(new RecycleBinController(false));
    FirstRowsPainted painted(qobject_cast<ChapterTrashView*>(page->lists().first())->list());
    page->resize(kPageSize);
    page->show();
    if (!painted.wait()) {
        state.SkipWithError("the chapter tab painted no card");
        return;
    }
    TrashSearchFloor floor(bench.store.dir.filePath(QStringLiteral("data.db")));
    double seconds = 0;
    double floorSeconds = 0;
    qint64 found = 0;
    int step = 0;
    qint64 longestTurnNs = 0;
    for (auto _ : state) {
        const QString& text = searchTexts().at(step++ % searchTexts().size());
        QElapsedTimer clock;
        clock.start();
        painted.againAfterReset();
        page->controller()->search(text);
        const qint64 asked = clock.nsecsElapsed();
        if (!painted.wait()) {
            state.SkipWithError("the search painted no card");
            return;
        }
        seconds += clock.nsecsElapsed() / 1e9;
        longestTurnNs = std::max({longestTurnNs, asked, painted.longestTurnNs()});
        state.PauseTiming();
        floorSeconds += floor.search(text, found);
        state.ResumeTiming();
    }
    reportAgainstFloor(state, seconds, floorSeconds, found, "search text to repaint", live);
    // The search runs on the store's reading thread: the window answers meanwhile.
    state.counters["longest_ui_turn_ms"] = longestTurnNs / 1e6;
}

void BM_ChapterTrashSearchLoad(benchmark::State& state)
{
    BinBench bench;
    ChapterTrashController controller(false, false);
    TrashSearchFloor floor(bench.store.dir.filePath(QStringLiteral("data.db")));
    double seconds = 0;
    double floorSeconds = 0;
    qint64 found = 0;
    int step = 0;
    for (auto _ : state) {
        const QString& text = searchTexts().at(step++ % searchTexts().size());
        QElapsedTimer clock;
        clock.start();
        controller.load(text);
        benchmark::DoNotOptimize(controller.rows().size());
        seconds += clock.nsecsElapsed() / 1e9;
        state.PauseTiming();
        floorSeconds += floor.search(text, found);
        state.ResumeTiming();
    }
    reportAgainstFloor(state, seconds, floorSeconds, found, "the store's search alone");
}

void BM_RecycleBinClearAll(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        {
            BinBench bench;
            state.ResumeTiming();
            must(recycle_bin_purge::purge(recycle_bin_purge::Kind::all));
            state.PauseTiming();
            if (must(dao::box<WriteChapterHistoryBox>().count()) != 0)
                state.SkipWithError("history left behind");
        }
        state.ResumeTiming();
    }
    state.SetLabel(QStringLiteral("清空所有, %1 history versions per chapter; %2")
                       .arg(kVersions).arg(label("purge")).toStdString());
}

} // namespace

BENCHMARK(BM_RecycleBinFirstTabPainted)->Arg(0)->Arg(27000)->ArgName("live_chapters")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecycleBinSearchReloadsShownTab)
    ->Arg(0)
    ->Arg(27000)
    ->ArgName("live_chapters")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChapterTrashSearchLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecycleBinClearAll)->Unit(benchmark::kMillisecond)->Iterations(2);
