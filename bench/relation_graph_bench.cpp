// One drag step of a person on a relation graph of 500 persons and 1,000 labelled links: the snap
// search over every person and the full paint of links and persons, as the canvas does it after
// each mouse move. The aim is under 20 ms a step.
#include "app/pages/com_service/person_graph/draggable_person_widget.h"
#include "app/pages/com_service/person_graph/person_graph_canvas.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

constexpr int kPersons = 500;
constexpr int kLinks = 1000;
constexpr int kColumns = 25;
constexpr double kPitch = 90;

void BM_RelationGraphDragStep(benchmark::State& state)
{
    QList<RelationNodeBox> persons;
    for (int i = 0; i < kPersons; ++i)
        persons.append(RelationNodeBox{.id = 1000 + i, .name = QStringLiteral("角色%1").arg(i),
                                       .dx = qint64((i % kColumns) * kPitch), .dy = qint64((i / kColumns) * kPitch),
                                       .bgColor = QStringLiteral("#FF5E96F7")});
    QList<RelationLinkBox> links;
    for (int i = 0; i < kLinks; ++i) {
        const int from = i % kPersons;
        const int to = (from + 1 + (i / kPersons) * kColumns) % kPersons;
        links.append(RelationLinkBox{.id = 5000 + i, .fromId = 1000 + from, .toId = 1000 + to,
                                     .relation = QStringLiteral("关系%1").arg(i),
                                     .lineColor = QStringLiteral("#FFED666B")});
    }
    const QSize size(int(kColumns * kPitch), int((kPersons / kColumns) * kPitch));
    QImage target(size, QImage::Format_ARGB32_Premultiplied);
    double step = 1;
    for (auto _ : state) {
        DraggablePersonWidget(persons, 0, true).dragUpdate(QPointF(step, 0.5));
        step = -step;
        target.fill(Qt::white);
        QPainter painter(&target);
        person_graph_paint::paintGraph(painter, persons, links, {}, nullptr, std::nullopt, QSizeF(size),
                                       QRectF(QPointF(), QSizeF(size)));
        painter.end();
        benchmark::DoNotOptimize(target.bits());
    }
    state.SetLabel(QStringLiteral("%1 persons, %2 labelled links, %3 × %4 canvas")
                       .arg(kPersons)
                       .arg(kLinks)
                       .arg(size.width())
                       .arg(size.height())
                       .toStdString());
}

} // namespace

BENCHMARK(BM_RelationGraphDragStep)->Unit(benchmark::kMillisecond);
