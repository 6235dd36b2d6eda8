/*
 * Lays widgets out in runs inside a scroll area and lets a long press lift one and drag it to
 * another slot. The drag object holds the order shown, relayout turns that order into target
 * rectangles, and placeItems moves the cells there, at once or step by step with the slide
 * animation. Mouse input comes through an event filter on the application: a press starts the
 * timer, startDrag lifts the cell, dragTo asks for slots and endDrag settles. A drag leaves the
 * cell list as it is and only reports the move, so the owner has to pass the new order to
 * setChildren.
 */
#include "lumenkit/widgets/wrap/rv_reorderable_wrap.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include <algorithm>

namespace rv_wrap_flow {

// Fills each run greedily: with width 100 and spacing 10, items 30 and 40 wide take 80, and a
// third of 50 would need 140, so it opens the next run. The first item of a run is taken
// unchecked, so one wider than the width gets a run to itself and the loop still advances.
Flow layout(const QList<QSize>& sizes, int width, int spacing, int runSpacing, RvWrapAlignment alignment)
{
    Flow flow;
    flow.rects.resize(sizes.size());
    flow.runs.resize(sizes.size());
    int first = 0;
    int y = 0;
    int run = 0;
    while (first < sizes.size()) {
        // Gather one run.
        int last = first;
        int used = sizes.at(first).width();
        int height = sizes.at(first).height();
        while (last + 1 < sizes.size() && used + spacing + sizes.at(last + 1).width() <= width) {
            ++last;
            used += spacing + sizes.at(last).width();
            height = std::max(height, sizes.at(last).height());
        }
        const int items = last - first + 1;
        // Clamped for a run wider than the width, which would otherwise start at a negative x when
        // centred or aligned to the end.
        const int free = std::max(0, width - used);
        double x = 0;
        double gap = spacing;
        switch (alignment) {
        case RvWrapAlignment::start:
            break;
        case RvWrapAlignment::end:
            x = free;
            break;
        case RvWrapAlignment::center:
            x = free / 2.0;
            break;
        case RvWrapAlignment::spaceBetween:
            // 20 free pixels among three items widen both gaps by 10; a single item stays at the
            // left, which also avoids dividing by zero.
            gap = items > 1 ? spacing + free / double(items - 1) : spacing;
            break;
        case RvWrapAlignment::spaceAround:
            // Half a share goes to each edge: 20 free pixels and two items give 5 at the sides and
            // 10 more between them.
            x = free / double(items) / 2;
            gap = spacing + free / double(items);
            break;
        case RvWrapAlignment::spaceEvenly:
            // Edges and gaps get equal shares: 30 free pixels and two items give 10 at the left,
            // 10 more between and 10 at the right.
            x = free / double(items + 1);
            gap = spacing + free / double(items + 1);
            break;
        }
        for (int i = first; i <= last; ++i) {
            // Only the placed value is cut to whole pixels; x keeps its fraction, so the rounding
            // does not add up along the run.
            flow.rects[i] = QRect(int(x), y, sizes.at(i).width(), sizes.at(i).height()); // items at the run's top
            flow.runs[i] = run;
            x += sizes.at(i).width() + gap;
        }
        y += height + runSpacing;
        ++run;
        first = last + 1;
    }
    // Takes off the run spacing added after the last run: two runs 20 high with spacing 5 reach 50
    // and give 45.
    flow.height = sizes.isEmpty() ? 0 : y - runSpacing;
    return flow;
}

} // namespace rv_wrap_flow

namespace {

// One item's place in the wrap; carries the move actions for assistive technology.
class ReorderableWrapCell : public QWidget {
public:
    ReorderableWrapCell(RvReorderableWrap* wrap, QWidget* item) : _wrap(wrap), _item(item)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // The layout makes the item a child of the cell, so deleting the cell deletes the item
        // too.
        layout->addWidget(item);
    }
    RvReorderableWrap* wrap() const { return _wrap; }
    QWidget* item() const { return _item; }

private:
    RvReorderableWrap* _wrap;
    QWidget* _item;
};

const QString kMoveToStart = QStringLiteral("移至开头");
const QString kMoveLeft = QStringLiteral("向左移");
const QString kMoveRight = QStringLiteral("向右移");
const QString kMoveToEnd = QStringLiteral("移至末尾");

// Offers the cell to assistive technology as a list item whose actions move it. The cell stores no
// index; each call looks it up anew, as the owner may have reordered the items since.
class ReorderableWrapCellAccessible : public QAccessibleWidget {
public:
    explicit ReorderableWrapCellAccessible(ReorderableWrapCell* cell) : QAccessibleWidget(cell, QAccessible::ListItem) {}

    QStringList actionNames() const override
    {
        const auto [wrap, index] = where();
        QStringList names;
        if (!wrap)
            return names;
        if (index > 0)
            names << kMoveToStart << kMoveLeft;
        if (index < wrap->count() - 1)
            names << kMoveRight << kMoveToEnd;
        return names;
    }
    QString localizedActionName(const QString& name) const override { return name; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& name) override
    {
        const auto [wrap, index] = where();
        // The names are built again for the present index, so an action that no longer applies,
        // such as moving the first item left, does nothing.
        if (!wrap || !actionNames().contains(name))
            return;
        if (name == kMoveToStart)
            wrap->moveToStart(index);
        else if (name == kMoveLeft)
            wrap->moveBefore(index);
        else if (name == kMoveRight)
            wrap->moveAfter(index);
        else if (name == kMoveToEnd)
            wrap->moveToEnd(index);
    }

private:
    std::pair<RvReorderableWrap*, int> where() const
    {
        auto* cell = static_cast<ReorderableWrapCell*>(widget());
        RvReorderableWrap* wrap = cell->wrap();
        for (int i = 0; wrap && i < wrap->count(); ++i)
            if (wrap->itemAt(i) == cell->item())
                return {wrap, i};
        // Reached while the cell is not yet in the wrap's list; the item then offers no actions.
        return {nullptr, -1};
    }
};

QAccessibleInterface* cellAccessibleFactory(const QString& className, QObject* object)
{
    // The cell has no meta-object of its own: Qt asks for it as a plain widget.
    if (className != QLatin1String("QWidget"))
        return nullptr;
    if (auto* cell = dynamic_cast<ReorderableWrapCell*>(object))
        return new ReorderableWrapCellAccessible(cell);
    // Null lets Qt go on to its other accessibility factories for ordinary widgets.
    return nullptr;
}

} // namespace

RvReorderableWrap::RvReorderableWrap(const QList<QWidget*>& children, OnReorder onReorder, const QMargins& padding,
                                     int spacing, int runSpacing, RvWrapAlignment alignment, QWidget* parent)
    : QScrollArea(parent), _onReorder(std::move(onReorder)), _padding(padding), _spacing(spacing),
      _runSpacing(runSpacing), _alignment(alignment), _content(new QWidget), _slide(new QVariantAnimation(this)),
      _scroll(new QVariantAnimation(this)), _longPress(new QTimer(this))
{
    // A static local, so the factory is installed once for the process however many wraps are
    // built.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(cellAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // relayout sets the content's size itself, from the height of the runs.
    setWidgetResizable(false);
    setWidget(_content);
    _content->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    _slide->setDuration(kAnimationMs);
    _slide->setStartValue(0.0);
    _slide->setEndValue(1.0);
    connect(_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { placeItems(v.toDouble()); });
    connect(_slide, &QVariantAnimation::finished, this, [this] {
        placeItems(1.0);
        // Frees the drag for neighbouring slots again and starts the slide to a far slot that was
        // asked for meanwhile.
        if (_drag.slotAnimationCompleted())
            startSlotAnimation();
    });
    _scroll->setDuration(kAnimationMs);
    _scroll->setEasingCurve(QEasingCurve::InOutCubic);
    connect(_scroll, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { verticalScrollBar()->setValue(v.toInt()); });
    connect(_scroll, &QVariantAnimation::finished, this, [this] { _scrolling = false; });
    _longPress->setSingleShot(true);
    _longPress->setInterval(kLongPressMs);
    connect(_longPress, &QTimer::timeout, this, &RvReorderableWrap::startDrag);
    // Presses land on the widgets inside the cells, and Escape goes to whichever widget has the
    // focus, so a filter on the wrap alone would miss them.
    qApp->installEventFilter(this);
    setChildren(children);
}

RvReorderableWrap::~RvReorderableWrap()
{
    qApp->removeEventFilter(this);
    // The lifted picture is a child of the window, not of the wrap, and would otherwise stay on
    // screen.
    clearFeedback();
}

// Reuses the cell of a child that is already shown, so it keeps its place and state. A child
// missing from the new list is deleted together with its cell, so the owner must not use it
// afterwards.
void RvReorderableWrap::setChildren(const QList<QWidget*>& children)
{
    QList<QWidget*> cells;
    for (QWidget* child : children) {
        QWidget* cell = nullptr;
        for (QWidget* existing : std::as_const(_cells))
            if (static_cast<ReorderableWrapCell*>(existing)->item() == child)
                cell = existing;
        if (!cell)
            cell = new ReorderableWrapCell(this, child);
        cell->setParent(_content);
        cell->show();
        cells.append(cell);
    }
    for (QWidget* old : std::as_const(_cells))
        if (!cells.contains(old))
            delete old;
    _cells = cells;
    // The rectangles and the drag's count must match the new cells before relayout, which indexes
    // all of them by item.
    _from.resize(_cells.size());
    _target.resize(_cells.size());
    _drag.resize(int(_cells.size()));
    // The drag ends itself if its index is beyond the new count; its picture then has to go too.
    if (!_drag.isDragging())
        clearFeedback();
    relayout(false);
}

QWidget* RvReorderableWrap::itemAt(int index) const
{
    return index >= 0 && index < _cells.size() ? static_cast<ReorderableWrapCell*>(_cells.at(index))->item() : nullptr;
}

QRect RvReorderableWrap::itemRect(int index) const
{
    if (index < 0 || index >= _cells.size())
        return {};
    const QRect r = _cells.at(index)->geometry();
    // From content to viewport coordinates, so the result moves with scrolling and, during a
    // slide, gives the place in between.
    return r.translated(_content->pos());
}

void RvReorderableWrap::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    relayout(false);
}

// Computes the places in display order and stores them by item. The flow's rectangle d belongs to
// the item shown at d, while _from and _target are indexed like _cells; _runs stays in display
// order.
void RvReorderableWrap::relayout(bool animate)
{
    const QList<int> order = _drag.displayToIndex();
    QList<QSize> sizes;
    for (int item : order)
        sizes.append(_cells.at(item)->sizeHint());
    const int width = std::max(0, viewport()->width() - _padding.left() - _padding.right());
    const rv_wrap_flow::Flow flow = rv_wrap_flow::layout(sizes, width, _spacing, _runSpacing, _alignment);
    _runs = flow.runs;
    for (int d = 0; d < order.size(); ++d) {
        const int item = order.at(d);
        // Taken from where the cell is now, even in mid-slide, so a new slide goes on from there
        // without a jump.
        _from[item] = _cells.at(item)->geometry();
        _target[item] = flow.rects.at(d).translated(_padding.left(), _padding.top());
    }
    _content->resize(viewport()->width(), flow.height + _padding.top() + _padding.bottom());
    if (animate) {
        // Starting a running animation has no effect, so it is stopped first to begin again from
        // 0.
        _slide->stop();
        _slide->start();
    } else {
        placeItems(1.0);
    }
}

void RvReorderableWrap::placeItems(double progress)
{
    for (int i = 0; i < _cells.size(); ++i) {
        const QRect a = _from.at(i).isValid() ? _from.at(i) : _target.at(i);
        const QRect b = _target.at(i);
        const auto lerp = [progress](int x, int y) { return int(std::lround(x + (y - x) * progress)); };
        // Only the position slides, from x 0 to 80 at progress 0.25 giving 20; the size takes its
        // final value at once.
        _cells.at(i)->setGeometry(lerp(a.x(), b.x()), lerp(a.y(), b.y()), b.width(), b.height());
    }
}

int RvReorderableWrap::cellIndexAt(QPoint contentPos) const
{
    for (int i = 0; i < _cells.size(); ++i)
        if (_cells.at(i)->geometry().contains(contentPos))
            return i;
    return -1;
}

// Watches the whole application's mouse. Before the lift, events are only observed and passed on,
// so the items still get their clicks; during a drag the three mouse event types are swallowed,
// whoever they were meant for.
bool RvReorderableWrap::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress && _drag.isDragging() && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        endDrag(); // a cancelled drag still reports the slot the item was shown in
        return true;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QScrollArea::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (_drag.isDragging()) {
        if (type == QEvent::MouseMove)
            dragTo(mouse->globalPosition().toPoint());
        else if (type == QEvent::MouseButtonRelease && mouse->buttons() == Qt::NoButton)
            endDrag();
        return true; // the pointer belongs to the drag
    }
    // Qt also delivers a mouse event to the window object, which is not a widget; only the
    // delivery to a widget counts for the long press.
    if (!watched->isWidgetType())
        return QScrollArea::eventFilter(watched, event);
    auto* receiver = static_cast<QWidget*>(watched);
    switch (type) {
    case QEvent::MouseButtonPress:
        // An ignored press travels up through the parents and passes here each time; the first one
        // sets the index and the rest are skipped.
        if (_pressedIndex < 0 && mouse->button() == Qt::LeftButton &&
            (receiver == viewport() || viewport()->isAncestorOf(receiver))) {
            _pressedIndex = cellIndexAt(_content->mapFromGlobal(mouse->globalPosition().toPoint()));
            if (_pressedIndex >= 0) {
                _pressGlobal = mouse->globalPosition();
                // Where in the cell the pointer took hold, so the lifted picture stays under it at
                // the same spot.
                _grabOffset = mouse->globalPosition() - QPointF(_cells.at(_pressedIndex)->mapToGlobal(QPoint(0, 0)));
                _longPress->start();
            }
        }
        break;
    case QEvent::MouseMove:
        // Movement beyond the slop means another gesture, so the long press is given up until the
        // next press.
        if (_pressedIndex >= 0 && QLineF(mouse->globalPosition(), _pressGlobal).length() > kLongPressSlop) {
            _longPress->stop();
            _pressedIndex = -1;
        }
        break;
    default:
        _longPress->stop();
        _pressedIndex = -1;
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}

void RvReorderableWrap::startDrag()
{
    const int index = _pressedIndex;
    _pressedIndex = -1;
    // The children may have changed while the timer ran, leaving the index outside the list.
    if (index < 0 || index >= _cells.size())
        return;
    QWidget* cell = _cells.at(index);
    // The lifted picture follows the pointer above everything in the window.
    _feedback = new QLabel(window());
    _feedback->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Grabbed before the cell is faded below, so the picture keeps its full colours.
    _feedback->setPixmap(cell->grab());
    _feedback->resize(cell->size());
    auto* shadow = new QGraphicsDropShadowEffect(_feedback);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 3);
    shadow->setColor(QColor(0, 0, 0, 80));
    _feedback->setGraphicsEffect(shadow);
    _feedback->move(window()->mapFromGlobal(_pressGlobal - _grabOffset).toPoint());
    _feedback->show();
    _feedback->raise();
    auto* faded = new QGraphicsOpacityEffect(cell);
    faded->setOpacity(0.2);
    cell->setGraphicsEffect(faded);
    _drag.start(index);
    _hoverIndex = -1;
    relayout(false);
}

// Moves the picture and finds the half of an item under the pointer. Targets are tested rather
// than present positions, so cells sliding past the pointer do not count as hovers.
void RvReorderableWrap::dragTo(QPoint global)
{
    if (_feedback)
        _feedback->move(window()->mapFromGlobal(QPointF(global) - _grabOffset).toPoint());
    const QPoint at = _content->mapFromGlobal(global);
    int hovered = -1;
    bool before = false;
    for (int i = 0; i < _cells.size(); ++i) {
        if (i == _drag.dragStartIndex() || !_target.at(i).contains(at))
            continue;
        hovered = i;
        // An item from x 0 and 100 wide has its centre at 49, so 48 is the first half and 49 the
        // second.
        before = at.x() < _target.at(i).center().x();
    }
    if (hovered == _hoverIndex && before == _hoverBefore)
        return; // still over the same half
    // Remembered before asking, so a refused hover is not asked again until the pointer changes
    // half or leaves the item.
    _hoverIndex = hovered;
    _hoverBefore = before;
    if (hovered < 0)
        return;
    bool starts = false;
    if (_drag.willAccept(_drag.dragStartIndex(), hovered, before, &starts)) {
        if (starts)
            startSlotAnimation();
        // Also for a hover whose slide is still held, so the item comes into view meanwhile.
        scrollToItem(hovered);
    }
}

void RvReorderableWrap::startSlotAnimation()
{
    relayout(true);
}

void RvReorderableWrap::scrollToItem(int index)
{
    QScrollBar* bar = verticalScrollBar();
    if (_scrolling || bar->maximum() <= 0)
        return;
    const QRect item = _target.at(index);
    const int margin = _drag.isDragging() ? _cells.at(_drag.dragStartIndex())->width() : 0;
    // The item is in view with its margin while the offset lies between bottom and top. With a
    // viewport 300 high, an item from 400 to 450 and margin 80, that is 230 to 320: offset 100
    // scrolls to 230 and offset 400 to 320, if the bar reaches that far.
    const int top = std::max(bar->minimum(), item.top() - margin);
    const int bottom = std::min(bar->maximum(), item.bottom() + 1 - viewport()->height() + margin);
    const int offset = bar->value();
    if (bottom <= offset && offset <= top)
        return;
    _scrolling = true;
    _scroll->setStartValue(offset);
    _scroll->setEndValue(offset < bottom ? bottom : top);
    _scroll->start();
}

void RvReorderableWrap::clearFeedback()
{
    if (_feedback)
        delete _feedback.data();
}

// Settles a drop and an Escape alike. The dragged index is read first because ending the drag
// resets it.
void RvReorderableWrap::endDrag()
{
    const int dragged = _drag.dragStartIndex();
    const std::optional<std::pair<int, int>> move = _drag.end();
    // A stopped animation does not emit finished, so no held slot is started after the end.
    _slide->stop();
    clearFeedback();
    // Setting no effect also deletes the fading effect, and the cell is opaque again.
    if (dragged >= 0 && dragged < _cells.size())
        _cells.at(dragged)->setGraphicsEffect(nullptr);
    _hoverIndex = -1;
    // The items go back to their order until the owner gives the new one.
    relayout(false);
    if (move && _onReorder) {
        const OnReorder report = _onReorder; // last: the owner may rebuild or delete the wrap
        report(move->first, move->second);
    }
}

// Reports a move made without dragging through the same callback; the cells stay put until the
// owner answers. Indices outside the list, or an unchanged place, are ignored.
void RvReorderableWrap::reorder(int from, int to)
{
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to || !_onReorder)
        return;
    // The copy keeps the function alive while it runs, even if the owner deletes the wrap in it.
    const OnReorder report = _onReorder;
    report(from, to);
}
