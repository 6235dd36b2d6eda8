// The mind-map canvas on a 2,000-node map at 1280 × 800: a layout pass plus one paint of the
// centred map (the canvas's cached text layouts and measurements warm, as while editing, and cold,
// as when a map opens), and one pan frame at scale 0.3 with the whole map in view. Two shapes:
// wide (the root's 20 children with 99 children each, half left, half right) and a chain 40 deep
// whose every node carries a few leaves. Painted into an image so that the measure holds the
// painting itself, not the window system's. At scale 0.3 a 2,000-node map is larger than the canvas
// (boxes 36 high and 45 apart), so the pan frame paints what the canvas shows and skips the rest;
// the label says how large the map is on screen. The last benchmark paints every node at once: the
// whole map shrunk into the canvas, below the canvas's smallest scale.
#include "app/pages/com_service/mind_map/mind_map_layout.h"
#include "app/pages/com_service/mind_map/mind_map_painter.h"
#include "app/pages/com_service/mind_map/mind_map_view.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

using NodePtr = MindMapLayout::NodePtr;

constexpr int kNodes = 2000;
const QSize kCanvas(1280, 800);

NodePtr makeNode(qint64 id, const QString& direction)
{
    auto n = std::make_shared<MindMapNodeBox>();
    n->id = id;
    n->direction = direction;
    // Texts of several lengths, some with a marked word.
    n->content = QStringLiteral("节点%1").arg(id) + (id % 3 == 0 ? QStringLiteral("：[伏笔]埋在这里") : QString()) +
                 (id % 7 == 0 ? QStringLiteral("，这一段说明稍长一些，要换行才能放下全部的文字内容") : QString());
    return n;
}

NodePtr add(const NodePtr& parent, NodePtr child)
{
    child->pid = parent->id;
    child->parent = parent;
    parent->children.append(child);
    return child;
}

NodePtr wideMap()
{
    qint64 id = 1;
    NodePtr root = makeNode(id++, QStringLiteral("right"));
    for (int i = 0; i < 20; ++i) {
        const QString side = i % 2 ? QStringLiteral("left") : QStringLiteral("right");
        NodePtr branch = add(root, makeNode(id++, side));
        for (int k = 0; k < 99 && id <= kNodes; ++k)
            add(branch, makeNode(id++, side));
    }
    return root;
}

NodePtr chainMap()
{
    qint64 id = 1;
    NodePtr root = makeNode(id++, QStringLiteral("right"));
    NodePtr tip = root;
    for (int depth = 1; depth < 40; ++depth)
        tip = add(tip, makeNode(id++, QStringLiteral("right")));
    // The rest as leaves along the chain.
    for (NodePtr at = root; id <= kNodes;) {
        for (int k = 0; k < 48 && id <= kNodes; ++k)
            add(at, makeNode(id++, k % 2 ? QStringLiteral("left") : QStringLiteral("right")));
        if (at->children.isEmpty())
            break;
        at = at->children.first();
    }
    return root;
}

int countNodes(const MindMapNodeBox& node)
{
    int n = 1;
    for (const auto& child : node.children)
        n += countNodes(*child);
    return n;
}

NodePtr mapOf(int shape)
{
    return shape == 0 ? wideMap() : chainMap();
}

const char* nameOf(int shape)
{
    return shape == 0 ? "wide" : "chain 40 deep";
}

void paintOnce(MindMapView& view, QImage& image)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    view.render(&painter);
}

void BM_MindMapLayoutAndPaint(benchmark::State& state)
{
    const int shape = int(state.range(0));
    const bool cold = state.range(1) != 0;
    NodePtr root = mapOf(shape);
    QImage image(kCanvas, QImage::Format_ARGB32_Premultiplied);
    auto view = std::make_unique<MindMapView>();
    view->resize(kCanvas);
    view->setRoot(root);
    view->setAttribute(Qt::WA_DontShowOnScreen);
    view->show();
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            view = std::make_unique<MindMapView>();
            view->setAttribute(Qt::WA_DontShowOnScreen);
            view->resize(kCanvas);
            view->show();
            state.ResumeTiming();
            view->setRoot(root); // the layout pass with centring
        } else {
            view->updateAll();
        }
        paintOnce(*view, image);
        benchmark::DoNotOptimize(image.bits());
    }
    state.SetLabel(QStringLiteral("%1, %2 nodes, %3 caches, %4 × %5")
                       .arg(QString::fromUtf8(nameOf(shape)))
                       .arg(countNodes(*root))
                       .arg(cold ? QStringLiteral("cold") : QStringLiteral("warm"))
                       .arg(kCanvas.width())
                       .arg(kCanvas.height())
                       .toStdString());
}
BENCHMARK(BM_MindMapLayoutAndPaint)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

void BM_MindMapPanFrameAtScale03(benchmark::State& state)
{
    const int shape = int(state.range(0));
    NodePtr root = mapOf(shape);
    MindMapView view;
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(kCanvas);
    view.show();
    view.setRoot(root);
    view.setViewScale(0.3);
    view.recenter();
    QImage image(kCanvas, QImage::Format_ARGB32_Premultiplied);
    paintOnce(view, image);
    const QRectF total = view.transform().toCanvas(MindMapLayout::getTotalRect(*root));
    int step = 0;
    for (auto _ : state) {
        CanvasTransform t = view.transform();
        t.panBy(QPointF(step % 2 ? -3 : 3, 1));
        ++step;
        view.setTransform(t);
        paintOnce(view, image);
        benchmark::DoNotOptimize(image.bits());
    }
    state.SetLabel(QStringLiteral("%1, %2 nodes, map %3 × %4 on screen%5")
                       .arg(QString::fromUtf8(nameOf(shape)))
                       .arg(countNodes(*root))
                       .arg(int(total.width()))
                       .arg(int(total.height()))
                       .arg(QRectF(QPointF(), QSizeF(kCanvas)).contains(total) ? QString()
                                                                              : QStringLiteral(" (larger than the canvas)"))
                       .toStdString());
}
BENCHMARK(BM_MindMapPanFrameAtScale03)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_MindMapPaintEveryNode(benchmark::State& state)
{
    const int shape = int(state.range(0));
    NodePtr root = mapOf(shape);
    const MindMapTextMeasurer measurer;
    MindMapLayout::layoutRoot(root, QPointF(0, 0), measurer);
    const QRectF total = MindMapLayout::getTotalRect(*root);
    const double scale = std::min(kCanvas.width() / total.width(), kCanvas.height() / total.height());
    CanvasTransform transform({}, scale, scale, 4.0);
    transform.centerOn(total.center(), QSizeF(kCanvas));
    MindMapScene scene;
    scene.root = root;
    scene.transform = transform;
    MindMapTextCache cache;
    QImage image(kCanvas, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        MindMapPainter(&cache).paint(painter, scene, QRectF(QPointF(), QSizeF(kCanvas)));
        painter.end();
        benchmark::DoNotOptimize(image.bits());
    }
    state.SetLabel(QStringLiteral("%1, %2 nodes all in view at scale %3")
                       .arg(QString::fromUtf8(nameOf(shape)))
                       .arg(countNodes(*root))
                       .arg(scale, 0, 'f', 3)
                       .toStdString());
}
BENCHMARK(BM_MindMapPaintEveryNode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
