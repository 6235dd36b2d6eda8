/*
 * Speeds up dragging by keeping the resting parts of the graph in three pixmaps: the links that do
 * not touch the dragged person, the persons before it in the list and those after it. paint()
 * compares a key with the one the pixmaps were made for, calls build() when they differ, then
 * draws the pixmaps with the moving links and the person in between.
 */
#include "app/pages/com_service/person_graph/person_drag_layers.h"

#include "app/pages/com_service/person_graph/person_graph_canvas.h"
#include "app/pages/com_service/person_graph/relation_line_painter.h"

#include <QPainter>

namespace {

// The first person with the id (the one the canvas drags), or -1.
qsizetype indexOfPerson(const QList<RelationNodeBox>& nodes, qint64 id)
{
    for (qsizetype i = 0; i < nodes.size(); ++i)
        if (nodes[i].id == id)
            return i;
    return -1;
}

// Rings of resting persons are painted into the layers, so this index is part of the key: a ring
// that appears, moves or goes forces a rebuild. -1 means no ring.
qsizetype indexOfRinged(const QList<RelationNodeBox>& nodes)
{
    for (qsizetype i = 0; i < nodes.size(); ++i)
        if (nodes[i].isSnapTarget)
            return i;
    return -1;
}

// Draws a layer one to one onto the device: the layers are made at the device's pixel ratio.
void drawLayer(QPainter& painter, const QPixmap& layer, const QTransform& view)
{
    if (layer.isNull())
        return;
    // The view transform was applied when the layer was made; applying it again would scale and
    // shift the picture twice.
    painter.resetTransform();
    painter.drawPixmap(QPointF(), layer);
    painter.setTransform(view);
}

} // namespace

// Returns false, with the layers dropped and nothing painted, when the person is not in the list.
bool PersonDragLayers::paint(QPainter& painter, const PersonGraphState& state, qint64 personId, const View& view)
{
    const qsizetype index = indexOfPerson(state.nodes, personId);
    if (index < 0) {
        drop();
        return false;
    }
    // The dragged person's position is left out, since it changes at each step and the layers do
    // not contain it.
    const Key key{personId,
                  index,
                  indexOfRinged(state.nodes),
                  state.nodes.size(),
                  state.links.size(),
                  state.canvasOffset,
                  view.transform,
                  view.size,
                  view.pixelRatio,
                  RelationLinePainter::labelFont().key()};
    if (!_key || !(*_key == key))
        build(state, key, view);

    const std::optional<QRectF> visible = view.visible;
    painter.save();
    painter.setTransform(view.transform);
    drawLayer(painter, _links, view.transform);
    RelationLinePainter(_moving, state.nodes, state.canvasOffset, state.connecting(), state.currentMousePosition)
        .paint(painter, view.visible.size(), visible);
    // Before, dragged, after: the list's order is kept, so overlapping persons cover each other as
    // in a full painting.
    drawLayer(painter, _before, view.transform);
    person_graph_paint::paintPersons(painter, state.nodes, index, index + 1, state.canvasOffset, visible);
    drawLayer(painter, _after, view.transform);
    painter.restore();
    return true;
}

void PersonDragLayers::drop()
{
    _key.reset();
    _moving.clear();
    _links = QPixmap();
    _before = QPixmap();
    _after = QPixmap();
}

QPixmap PersonDragLayers::layer(const View& view) const
{
    // A view of 800 × 600 at ratio 2 gives 1600 × 1200 pixels, while painters go on using view
    // units. The fill is needed because a new pixmap's content is undefined.
    QPixmap pixmap(view.size * view.pixelRatio);
    pixmap.setDevicePixelRatio(view.pixelRatio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void PersonDragLayers::build(const PersonGraphState& state, const Key& key, const View& view)
{
    // Also resets the key, which is set again only at the end, once the layers are complete.
    drop();
    const std::optional<QRectF> visible = view.visible;
    person_graph_paint::SplitLinks split = person_graph_paint::splitLinks(state.links, key.person);
    _moving = std::move(split.touching);

    _links = layer(view);
    {
        QPainter painter(&_links);
        painter.setTransform(view.transform);
        RelationLinePainter(split.others, state.nodes, state.canvasOffset).paintLinks(painter, visible);
    }
    // A layer without a person stays null and is not drawn.
    if (key.index > 0) {
        _before = layer(view);
        QPainter painter(&_before);
        painter.setTransform(view.transform);
        person_graph_paint::paintPersons(painter, state.nodes, 0, key.index, state.canvasOffset, visible);
    }
    if (key.index + 1 < state.nodes.size()) {
        _after = layer(view);
        QPainter painter(&_after);
        painter.setTransform(view.transform);
        person_graph_paint::paintPersons(painter, state.nodes, key.index + 1, state.nodes.size(), state.canvasOffset,
                                         visible);
    }
    _key = key;
}
