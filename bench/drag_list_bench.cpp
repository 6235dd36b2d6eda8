// The drag list of a book's chapter sort page: 3,000 painted rows over an item model. Shown
// (made, laid out and painted once) after its rows exist, and each pointer move of a drag with
// the repaint it causes.
//
// The floors, measured in the same run and the same iterations: a bare QListView of uniform rows
// over the same texts made, laid out and painted at the same size (bareListSeconds), and the same
// bare list's viewport painted again. Each figure is written with the floor's and their ratio.
#include "bench/bare_list_floor.h"
#include "lumenkit/widgets/list/rv_drag_list_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 3000;

// A chapter row as the sort page draws it: its title on a card with a line under it.
class ChapterRowDelegate : public QStyledItemDelegate {
public:
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {300, 48}; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->fillRect(option.rect, Qt::white);
        painter->setPen(QColor(0xFF262626));
        painter->drawText(option.rect.adjusted(16, 0, -50, 0), Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data().toString());
        painter->fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1), QColor(0xFFEDEDED));
    }
};

QStringList rowTexts()
{
    QStringList texts;
    for (int i = 0; i < kRows; ++i)
        texts.append(QStringLiteral("第%1章 夜色深沉，城外的风吹过旧城墙").arg(i + 1));
    return texts;
}

void fill(QStandardItemModel& model)
{
    for (const QString& text : rowTexts())
        model.appendRow(new QStandardItem(text));
}

void report(benchmark::State& state, double seconds, double floorSeconds, const char* what)
{
    const double n = double(state.iterations());
    state.counters["list_ms"] = seconds * 1000 / n;
    state.counters["floor_ms"] = floorSeconds * 1000 / n;
    state.counters["ratio"] = seconds / floorSeconds;
    state.counters["rows"] = kRows;
    state.SetLabel(what);
}

RvDragListView* makeList(QStandardItemModel& model, ChapterRowDelegate& delegate)
{
    RvDragListOptions options;
    auto* list = new RvDragListView(&model, &delegate, QColor(0xFF262626),
                                    [](int) { return std::optional<double>(16); }, [](int, int) {}, options);
    list->resize(400, 700);
    return list;
}

void sendMouse(QWidget* to, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, to->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, {});
    QApplication::sendEvent(to, &event);
}

void BM_DragListShown(benchmark::State& state)
{
    QStandardItemModel model;
    fill(model);
    ChapterRowDelegate delegate;
    const QStringList texts = rowTexts();
    QImage target(QSize(400, 700), QImage::Format_ARGB32_Premultiplied);
    double seconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<RvDragListView> list(makeList(model, delegate));
        list->show();
        list->viewport()->repaint();
        benchmark::DoNotOptimize(list->count());
        seconds += clock.nsecsElapsed() / 1e9;
        state.PauseTiming();
        list.reset();
        floorSeconds += bareListSeconds(texts, QSize(400, 700), target);
        state.ResumeTiming();
    }
    report(state, seconds, floorSeconds, "3,000 painted rows shown once their rows exist; floor: a bare list made and painted");
}
BENCHMARK(BM_DragListShown)->Unit(benchmark::kMillisecond);

void BM_DragListPointerMove(benchmark::State& state)
{
    QStandardItemModel model;
    fill(model);
    ChapterRowDelegate delegate;
    std::unique_ptr<RvDragListView> list(makeList(model, delegate));
    list->show();
    QApplication::processEvents();
    QStringListModel bareModel(rowTexts());
    QListView bare;
    bare.setUniformItemSizes(true);
    bare.setModel(&bareModel);
    bare.resize(400, 700);
    bare.show();
    QApplication::processEvents();
    QWidget* viewport = list->viewport();
    const QPoint handle = list->handleRect(3).center();
    sendMouse(viewport, QEvent::MouseButtonPress, handle, Qt::LeftButton);
    double seconds = 0;
    double floorSeconds = 0;
    int step = 0;
    for (auto _ : state) {
        // Up and down across the rows in view, so the gap moves on most steps.
        const int y = 24 + (step++ * 37) % 640;
        QElapsedTimer clock;
        clock.start();
        sendMouse(viewport, QEvent::MouseMove, QPoint(handle.x(), y), Qt::LeftButton);
        viewport->repaint();
        benchmark::DoNotOptimize(list->dropIndex());
        seconds += clock.nsecsElapsed() / 1e9;
        state.PauseTiming();
        clock.restart();
        bare.viewport()->repaint();
        floorSeconds += clock.nsecsElapsed() / 1e9;
        state.ResumeTiming();
    }
    sendMouse(viewport, QEvent::MouseButtonRelease, handle, Qt::NoButton);
    report(state, seconds, floorSeconds,
           "one pointer move of a drag over 3,000 painted rows, with its repaint; floor: a bare list's viewport painted");
}
BENCHMARK(BM_DragListPointerMove)->Unit(benchmark::kMicrosecond);

} // namespace
