// A relation graph of 500 persons and 1,000 labelled links on the editor's canvas, dragged as a
// person drags it: a left press on a person in the middle of the list, then mouse moves sent to the
// canvas, each followed by the canvas's paint into an image. A step is what the canvas does after a
// mouse move: the snap search over every person, the controller's bookkeeping, and the paint (the
// layers of what stays still, with the dragged person, its links and the guides drawn over them).
// The aim is under 20 ms a step.
//
// Beside it: the first step of a drag, which also paints the layers, and a full paint of the
// graph as the canvas makes it outside a drag.
#include "app/pages/com_service/person_graph/person_graph_canvas.h"
#include "app/pages/com_service/person_graph/person_graph_controller.h"
#include "bench/bench_store.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kPersons = 500;
constexpr int kLinks = 1000;
constexpr int kColumns = 25;
constexpr double kPitch = 90;
// A person in the middle of the list: persons lie both below and above it.
constexpr int kDragged = 262;
// Steps faster than the snap's slowest, so that every step moves the person.
constexpr double kStep = 10;

struct DragGround {
    DragGround()
    {
        RelationBox relation;
        relation.id = 1;
        relation.name = QStringLiteral("关系图");
        controller = std::make_unique<PersonGraphController>(relation, false);
        PersonGraphState& s = controller->state;
        for (int i = 0; i < kPersons; ++i)
            s.nodes.append(RelationNodeBox{.id = 1000 + i, .name = QStringLiteral("角色%1").arg(i),
                                           .dx = qint64((i % kColumns) * kPitch),
                                           .dy = qint64((i / kColumns) * kPitch),
                                           .bgColor = QStringLiteral("#FF5E96F7")});
        for (int i = 0; i < kLinks; ++i) {
            const int from = i % kPersons;
            const int to = (from + 1 + (i / kPersons) * kColumns) % kPersons;
            s.links.append(RelationLinkBox{.id = 5000 + i, .fromId = 1000 + from, .toId = 1000 + to,
                                           .relation = QStringLiteral("关系%1").arg(i),
                                           .lineColor = QStringLiteral("#FFED666B")});
        }
        canvas = std::make_unique<PersonGraphCanvas>(controller.get());
        canvas->resize(size);
        canvas->show();
        target = QImage(size, QImage::Format_ARGB32_Premultiplied);
    }

    QPointF draggedCentre() const
    {
        const RelationNodeBox& p = controller->state.nodes[kDragged];
        return QPointF(double(p.dx) + 30, double(p.dy) + 30);
    }
    void send(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, canvas->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas.get(), &event);
    }
    void press()
    {
        at = draggedCentre();
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    }
    void move(QPointF by)
    {
        at += by;
        send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    }
    void release() { send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
    void paint()
    {
        target.fill(Qt::white);
        canvas->render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
    void label(benchmark::State& state) const
    {
        state.SetLabel(QStringLiteral("%1 persons, %2 labelled links, %3 × %4 canvas")
                           .arg(kPersons)
                           .arg(kLinks)
                           .arg(size.width())
                           .arg(size.height())
                           .toStdString());
    }

    BenchStore store;
    const QSize size{int(kColumns * kPitch), int((kPersons / kColumns) * kPitch)};
    std::unique_ptr<PersonGraphController> controller;
    std::unique_ptr<PersonGraphCanvas> canvas;
    QImage target;
    QPointF at;
};

void BM_RelationGraphDragStep(benchmark::State& state)
{
    DragGround ground;
    ground.press();
    ground.move(QPointF(kStep, 0));
    ground.paint();
    double step = -kStep;
    for (auto _ : state) {
        ground.move(QPointF(step, 0));
        ground.paint();
        step = -step;
    }
    if (!ground.canvas->holdsDragLayers())
        state.SkipWithError("the drag did not keep its layers");
    ground.release();
    ground.label(state);
}

void BM_RelationGraphDragStart(benchmark::State& state)
{
    DragGround ground;
    for (auto _ : state) {
        ground.press();
        ground.move(QPointF(kStep, 0));
        ground.paint();
        state.PauseTiming();
        ground.move(QPointF(-kStep, 0));
        ground.release();
        state.ResumeTiming();
    }
    ground.label(state);
}

void BM_RelationGraphFullPaint(benchmark::State& state)
{
    DragGround ground;
    for (auto _ : state)
        ground.paint();
    ground.label(state);
}

} // namespace

BENCHMARK(BM_RelationGraphDragStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelationGraphDragStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelationGraphFullPaint)->Unit(benchmark::kMillisecond);
