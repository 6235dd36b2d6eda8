// An expand group of 1,000 chapter rows (a long volume in the chapter tree), drawn off screen: the
// click that opens it until its first frame is drawn, and one frame of its 150 ms animation.
#include "lumenkit/widgets/expand/rv_expand_group.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kRows = 1000;

// A chapter row as the tree shows it: the title at the left, the word count at the right.
QWidget* chapterRow(int i)
{
    auto* row = new QWidget;
    row->setFixedHeight(40);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->addWidget(new QLabel(QStringLiteral("第%1章 夜色深沉的旧城").arg(i + 1)), 1);
    layout->addWidget(new QLabel(QStringLiteral("%1字").arg(2000 + i)));
    return row;
}

struct Volume {
    Volume()
    {
        window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        column->setAlignment(Qt::AlignTop);
        QList<QWidget*> rows;
        for (int i = 0; i < kRows; ++i)
            rows.append(chapterRow(i));
        group = new RvExpandGroup(new QLabel(QStringLiteral("第一卷 长夜")), rows, RvExpandGroupOptions{});
        column->addWidget(group);
        window->resize(360, 800);
        window->show();
        window->repaint();
    }
    std::unique_ptr<QWidget> window;
    RvExpandGroup* group;
};

void BM_ExpandGroupOpen(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto volume = std::make_unique<Volume>();
        state.ResumeTiming();
        volume->group->toggle();
        volume->window->repaint();
        state.PauseTiming();
        volume.reset();
        state.ResumeTiming();
    }
    state.SetLabel(QStringLiteral("%1 rows, from the click to the first frame").arg(kRows).toStdString());
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_ExpandGroupOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ExpandGroupFrame(benchmark::State& state)
{
    Volume volume;
    volume.group->toggle();
    QVariantAnimation* animation = volume.group->animation();
    animation->pause();
    int t = 0;
    for (auto _ : state) {
        // One step of a 60 Hz run through the 150 ms, over and over.
        t = (t + 16) % RvExpandGroup::kAnimationMs;
        animation->setCurrentTime(t);
        volume.window->repaint();
    }
    state.SetLabel(QStringLiteral("%1 rows, one animation frame").arg(kRows).toStdString());
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_ExpandGroupFrame)->Unit(benchmark::kMillisecond);

} // namespace
