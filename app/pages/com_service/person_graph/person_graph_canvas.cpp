/*
 * Paints a relation graph and turns the mouse events on it into controller calls. The free
 * functions draw in canvas coordinates from their arguments alone, so the live canvas and the
 * export picture share one way of painting. A left press remembers the person under it, movement
 * past the slop makes it a drag, and the release ends the drag or counts as a tap. While a person
 * is dragged, painting goes through the layers, which are dropped whenever the press, the zoom,
 * the size or the style changes.
 */
#include "app/pages/com_service/person_graph/person_graph_canvas.h"

#include "app/pages/com_service/person_graph/draggable_person_widget.h"
#include "app/pages/com_service/person_graph/person_graph_controller.h"
#include "app/pages/com_service/person_graph/relation_line_painter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

using namespace Qt::StringLiterals;

namespace person_graph_paint {

void paintGraph(QPainter& painter, const QList<RelationNodeBox>& nodes, const QList<RelationLinkBox>& links,
                QPointF offset, const RelationNodeBox* connecting, std::optional<QPointF> mouse, QSizeF size,
                const std::optional<QRectF>& visible, std::optional<qint64> lifted)
{
    // The other links go first so that the lifted person's links lie above them. Only the second
    // painter gets `connecting` and `mouse`, so the band is not drawn twice. With links 1–2, 3–4
    // and 2–3 and person 2 lifted, 3–4 comes first, then 1–2 and 2–3.
    if (lifted) {
        const SplitLinks split = splitLinks(links, *lifted);
        RelationLinePainter(split.others, nodes, offset).paintLinks(painter, visible);
        RelationLinePainter(split.touching, nodes, offset, connecting, mouse).paint(painter, size, visible);
    } else {
        RelationLinePainter(links, nodes, offset, connecting, mouse).paint(painter, size, visible);
    }
    paintPersons(painter, nodes, 0, nodes.size(), offset, visible);
}

void paintPersons(QPainter& painter, const QList<RelationNodeBox>& nodes, qsizetype first, qsizetype last,
                  QPointF offset, const std::optional<QRectF>& visible)
{
    const QFont font = RelationLinePainter::labelFont();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    // The range is half open: with index 2 of five persons dragged, the ranges 0 to 2, 2 to 3 and
    // 3 to 5 cover each person once, in order.
    for (qsizetype i = first; i < last; ++i)
        DraggablePersonWidget::paint(painter, nodes[i], offset, font, visible);
    painter.restore();
}

SplitLinks splitLinks(const QList<RelationLinkBox>& links, qint64 personId)
{
    SplitLinks split;
    for (const RelationLinkBox& link : links)
        (link.fromId == personId || link.toId == personId ? split.touching : split.others).append(link);
    return split;
}

} // namespace person_graph_paint

PersonGraphCanvas::PersonGraphCanvas(PersonGraphController* controller, QWidget* parent)
    : QWidget(parent), _controller(controller)
{
    setObjectName(u"personGraphCanvas"_s);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);
    // The flag shields the layers only from updates that arrive before the drag step returns.
    if (_controller)
        connect(_controller, &platform::state::Controller::updated, this, [this] {
            if (!_inDragStep)
                _layers.drop();
        });
}

void PersonGraphCanvas::paintEvent(QPaintEvent*)
{
    if (!_controller)
        return;
    QPainter painter(this);
    painter.setTransform(_view.transform());
    const QRectF visible = _view.toMap(QRectF(rect()));
    const PersonGraphState& s = _controller->state;
    const std::optional<qint64> dragged = _dragging ? _pressedPerson : std::nullopt;
    // A false result means nothing was painted, so the full paint below can follow. A pan has no
    // pressed person and takes the full paint as well.
    if (dragged &&
        _layers.paint(painter, s, *dragged, {_view.transform(), size(), devicePixelRatioF(), visible}))
        return;
    person_graph_paint::paintGraph(painter, s.nodes, s.links, s.canvasOffset, s.connecting(), s.currentMousePosition,
                                   visible.size(), visible, dragged);
}

void PersonGraphCanvas::resizeEvent(QResizeEvent* event)
{
    _layers.drop();
    QWidget::resizeEvent(event);
}

void PersonGraphCanvas::changeEvent(QEvent* event)
{
    // The theme and the fonts: the layers hold painted text and colours.
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::ApplicationFontChange:
        _layers.drop();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void PersonGraphCanvas::mousePressEvent(QMouseEvent* event)
{
    if (!_controller)
        return;
    const QPointF at = event->position();
    const QPointF point = toCanvas(at);
    PersonGraphState& s = _controller->state;
    if (event->button() == Qt::RightButton) {
        _controller->onSecondaryPress(point);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    _leftDown = true;
    _dragging = false;
    _layers.drop();
    _pressAt = at;
    _lastAt = at;
    _pressedPerson.reset();
    if (!s.fromTrash) {
        // The topmost person under the pointer takes the press (later persons lie on top).
        for (int i = int(s.nodes.size()) - 1; i >= 0; --i) {
            const RelationNodeBox& node = s.nodes[i];
            // Both the box and `point` are in canvas coordinates, so the zoom plays no part. A
            // person at (100, 40) under the offset (10, -5) is hit from (110, 35) to (170, 95).
            const QRectF box(double(node.dx) + s.canvasOffset.x(), double(node.dy) + s.canvasOffset.y(), 60, 60);
            if (box.contains(point)) {
                _pressedPerson = node.id;
                return;
            }
        }
        _controller->onPrimaryPress(point);
    }
}

void PersonGraphCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!_controller)
        return;
    const QPointF at = event->position();
    if (!_leftDown || !(event->buttons() & Qt::LeftButton)) {
        _controller->onHover(toCanvas(at));
        return;
    }
    if (!_dragging) {
        // The slop is measured from the press in widget pixels, at any zoom. `_lastAt` stays at
        // the press until then, so no movement is lost: after moves of 1 and then 3 pixels from
        // the press, the first step carries all 3.
        if (QLineF(_pressAt, at).length() < kDragSlop)
            return;
        _dragging = true;
    }
    // At zoom 2, 10 pixels on the widget are 5 canvas units; without the division the person would
    // run ahead of the pointer.
    const QPointF delta = (at - _lastAt) / _view.scale();
    _lastAt = at;
    PersonGraphState& s = _controller->state;
    if (_pressedPerson) {
        for (int i = 0; i < s.nodes.size(); ++i) {
            if (s.nodes[i].id != *_pressedPerson)
                continue;
            _inDragStep = true;
            DraggablePersonWidget(s.nodes, i, s.snapEnabled).dragUpdate(delta);
            _controller->onPersonMoved(*_pressedPerson);
            _inDragStep = false;
            return;
        }
        // If the pressed person has left the list during the drag, the move is ignored and does
        // not turn into a pan.
        return;
    }
    _controller->panBy(delta);
}

void PersonGraphCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (!_controller || event->button() != Qt::LeftButton || !_leftDown)
        return;
    _leftDown = false;
    // The press is cleared before the controller is called, so whatever that call opens or
    // repaints finds no drag in progress.
    const std::optional<qint64> person = std::exchange(_pressedPerson, std::nullopt);
    const bool dragged = std::exchange(_dragging, false);
    _layers.drop();
    if (!person)
        return;
    PersonGraphState& s = _controller->state;
    if (dragged) {
        for (int i = 0; i < s.nodes.size(); ++i) {
            if (s.nodes[i].id == *person) {
                // The end of the drag runs outside `_inDragStep`, so its update drops the layers
                // like any outside change.
                DraggablePersonWidget(s.nodes, i, s.snapEnabled).dragEnd();
                _controller->onPersonMoved(*person);
                break;
            }
        }
        return;
    }
    _controller->onPersonTap(*person);
}

void PersonGraphCanvas::wheelEvent(QWheelEvent* event)
{
    const double delta = event->angleDelta().y();
    if (delta == 0)
        return;
    // The exponential makes opposite turns cancel within the zoom limits: a delta of 120 scales by
    // exp(0.6), about 1.82, and -120 by about 0.55.
    _view.zoomBy(event->position(), std::exp(delta / kWheelScale));
    _layers.drop();
    update();
    event->accept();
}

RelationGraphPicture::RelationGraphPicture(QList<RelationNodeBox> nodes, QList<RelationLinkBox> links, QPointF offset,
                                           QColor background, QWidget* parent)
    : QWidget(parent), _nodes(std::move(nodes)), _links(std::move(links)), _offset(offset), _background(background)
{
    // The picture owns copies of the persons, so clearing the alignment marks left by a drag keeps
    // them out of the export without touching the editor.
    for (RelationNodeBox& node : _nodes) {
        node.isSnapTarget = false;
        node.snapAxis.reset();
    }
}

void RelationGraphPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), _background);
    person_graph_paint::paintGraph(painter, _nodes, _links, _offset, nullptr, std::nullopt, size(), QRectF(rect()));
}
