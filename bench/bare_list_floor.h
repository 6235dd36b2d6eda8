#pragma once
// The floor of a list page's first paint: a bare QListView of uniform rows over as many texts,
// made, laid out and painted at the page's size. Returns the seconds it took.
#include <QElapsedTimer>
#include <QImage>
#include <QListView>
#include <QStringListModel>
#include <benchmark/benchmark.h>

inline double bareListSeconds(const QStringList& texts, QSize size, QImage& target)
{
    QElapsedTimer clock;
    clock.start();
    QStringListModel model(texts);
    QListView bare;
    bare.setUniformItemSizes(true);
    bare.setModel(&model);
    bare.resize(size);
    bare.render(&target);
    benchmark::DoNotOptimize(target.bits());
    return clock.nsecsElapsed() / 1e9;
}
