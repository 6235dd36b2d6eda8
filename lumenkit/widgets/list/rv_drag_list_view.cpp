/*
 * Shows a column of rows, either widgets or painted by a delegate from a model, and lets the user
 * reorder them by their handles. measure() fills the heights, relayout() turns them into slots
 * with their tops, and placeRows() puts the slots in view on screen, so they must run in that
 * order. During a drag the lifted row is missing from the slots and a gap stands open where it
 * would land. Mouse events reach the drag through an application-wide filter, and a drop ends in
 * moveRow(), which reports to the owner.
 */
#include "lumenkit/widgets/list/rv_drag_list_view.h"

#include "lumenkit/utils/rv_library_assets.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QSet>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QVariantAnimation>
#include <algorithm>

// Paints the handles and the lifted row above the rows (widget rows paint over the viewport).
class RvDragListView::Overlay : public QWidget {
public:
    explicit Overlay(RvDragListView* list) : QWidget(list->viewport()), _list(list)
    {
        // The overlay covers the whole viewport, so without this it would take the presses meant
        // for the rows beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        _list->paintOverlay(p);
    }

private:
    RvDragListView* _list;
};

RvDragListView::RvDragListView(const QList<QWidget*>& children, const QColor& handleColor, HandleOffset handleOffset,
                               OnReorder onReorder, const RvDragListOptions& options, QWidget* parent)
    : QAbstractScrollArea(parent), _children(children), _handleColor(handleColor),
      _handleOffset(std::move(handleOffset)), _onReorder(std::move(onReorder))
{
    // Each row is one widget of the list: a row given twice is the caller's mistake.
    Q_ASSERT(QSet<QWidget*>(children.begin(), children.end()).size() == children.size());
    for (QWidget* child : _children) {
        // The viewport becomes the row's parent and thereby its owner. The row stays hidden until
        // placeRows() finds it in view.
        child->setParent(viewport());
        child->hide();
    }
    init(options);
}

RvDragListView::RvDragListView(QAbstractItemModel* model, QAbstractItemDelegate* delegate, const QColor& handleColor,
                               HandleOffset handleOffset, OnReorder onReorder, const RvDragListOptions& options,
                               QWidget* parent)
    : QAbstractScrollArea(parent), _model(model), _delegate(delegate), _handleColor(handleColor),
      _handleOffset(std::move(handleOffset)), _onReorder(std::move(onReorder))
{
    const auto changed = [this] {
        // The dragged row is remembered by its index, which may mean another row or none after the
        // change. The drag has to go before relayout() reads the height at that index.
        if (isDragging())
            cancelDrag();
        measure();
        relayout();
    };
    connect(model, &QAbstractItemModel::modelReset, this, changed);
    connect(model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
    // A moved row keeps its height: the heights move with it, no row is measured again.
    connect(model, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int first, int last, const QModelIndex&, int destination) {
                if (isDragging())
                    cancelDrag();
                const int n = int(_heights.size());
                // Heights that don't match the model, or a range outside it, cannot be rotated
                // into place and are measured afresh. A destination equal to the row count is
                // valid and means the end.
                if (n != count() || first < 0 || last >= n || destination < 0 || destination > n) {
                    measure();
                } else if (destination > last) {
                    // The destination is the row, in the old numbering, before which the moved
                    // rows go. Moving row 1 to destination 3 turns heights a, b, c, d into a, c,
                    // b, d.
                    std::rotate(_heights.begin() + first, _heights.begin() + last + 1, _heights.begin() + destination);
                } else if (destination < first) {
                    // The same towards the top: row 2 moved to destination 0 turns a, b, c into c,
                    // a, b.
                    std::rotate(_heights.begin() + destination, _heights.begin() + first, _heights.begin() + last + 1);
                }
                relayout();
            });
    connect(model, &QAbstractItemModel::layoutChanged, this, changed);
    // New data is repainted at the old heights; a delegate whose rows change height has to emit
    // sizeHintChanged.
    connect(model, &QAbstractItemModel::dataChanged, this, [this] { viewport()->update(); });
    connect(delegate, &QAbstractItemDelegate::sizeHintChanged, this, changed);
    init(options);
}

RvDragListView::~RvDragListView()
{
    qApp->removeEventFilter(this);
}

void RvDragListView::init(const RvDragListOptions& options)
{
    _options = options;
    // The list drags its rows itself; the desktop mouse-drag scrolling would fight the handles.
    setProperty("rvKeepScrollBehavior", true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(_options.scrollable && !_options.shrinkWrap ? Qt::ScrollBarAsNeeded
                                                                            : Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    if (_options.shrinkWrap)
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    _header = _options.header;
    if (_header)
        _header->setParent(viewport());
    _overlay = new Overlay(this);
    _handlePixmap = RvLibraryAssets::pixmap(QStringLiteral("assets/images/common/ic_paixu_16.png"),
                                            QSize(kHandleSize, kHandleSize), devicePixelRatioF(), _handleColor);
    _autoScroll = new QTimer(this);
    _autoScroll->setInterval(kAutoScrollIntervalMs);
    connect(_autoScroll, &QTimer::timeout, this, &RvDragListView::autoScrollTick);
    _lift = new QVariantAnimation(this);
    _lift->setDuration(200);
    _lift->setStartValue(0.0);
    _lift->setEndValue(kLiftedElevation);
    _lift->setEasingCurve(QEasingCurve::InOutCubic);
    connect(_lift, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _elevation = v.toDouble();
        _overlay->update();
    });
    // Set on the application because row widgets and their children receive the presses over them,
    // so a filter on the viewport alone would miss those. eventFilter() narrows the events down to
    // this viewport.
    qApp->installEventFilter(this);
    measure();
    relayout();
}

int RvDragListView::count() const
{
    return _model ? _model->rowCount() : int(_children.size());
}

QWidget* RvDragListView::childAt(int index) const
{
    // Gives null for an index out of range, and for a list built on a model, which has no row
    // widgets.
    return _children.value(index);
}

bool RvDragListView::isHandleShown(int index) const
{
    return index >= 0 && index < count() && !(_options.hideDragIcon && _options.hideDragIcon(index));
}

double RvDragListView::handleOffsetOf(int index) const
{
    // 16 is used both when no function was given and when the function has no value for this row.
    return _handleOffset ? _handleOffset(index).value_or(16) : 16;
}

int RvDragListView::rowHeight(int index) const
{
    return _heights.at(size_t(index));
}

void RvDragListView::measure()
{
    const int n = count();
    // Zeros come first so that the table has one entry per row even when measuring is put off;
    // relayout() indexes it either way.
    _heights.assign(size_t(n), 0);
    // Painted rows are measured at the viewport's width. A list made before its page is laid out
    // has a width it will never show, and the resize to come before it is shown measures them
    // again: thousands of rows would be measured twice. A list as high as its rows needs them for
    // its size hint, so it measures at once.
    const bool resizeToCome = testAttribute(Qt::WA_PendingResizeEvent) && !_options.shrinkWrap;
    if (_model && _delegate && !resizeToCome) {
        QStyleOptionViewItem option;
        option.initFrom(viewport());
        option.rect = QRect(0, 0, viewport()->width(), 0);
        // An invalid size hint has a height of -1; the floor of 0 keeps it from pulling the
        // following rows upwards.
        for (int i = 0; i < n; ++i)
            _heights[size_t(i)] = std::max(0, _delegate->sizeHint(option, _model->index(i, 0)).height());
    } else if (!_model) {
        for (int i = 0; i < n; ++i) {
            QWidget* child = _children.at(i);
            const int width = viewport()->width();
            // The height for a width counts once the viewport has a width. In the clamp below, the
            // inner maximum keeps the upper bound from falling under the lower one, which
            // std::clamp requires.
            const int wanted = child->hasHeightForWidth() && width > 0 ? child->heightForWidth(width)
                                                                        : child->sizeHint().height();
            // As a layout would: a row of fixed or bounded height keeps it, whatever its hint says.
            _heights[size_t(i)] = std::clamp(wanted, child->minimumHeight(), std::max(child->minimumHeight(),
                                                                                        child->maximumHeight()));
        }
    }
    _headerHeight = _header ? _header->sizeHint().height() : 0;
    int height = _headerHeight;
    for (int h : _heights)
        height += h;
    // Spacing lies between rows and not after the header or the last row: a header of 20 and three
    // rows of 40 with a spacing of 8 give 20 + 120 + 16 = 156.
    _contentHeight = height + std::max(0, n - 1) * _options.spacing;
    if (_options.shrinkWrap)
        updateGeometry();
}

void RvDragListView::relayout()
{
    // A slot is a place on screen, a row an index in the list. With four rows of 40, no spacing,
    // row 1 lifted and the gap at 2, the slots hold rows 0, 2 and 3 with tops 0, 40 and 120.
    // Outside a drag `_dragFrom` and `_gap` are both -1 and match nothing. A gap after the last
    // slot needs no shift, as the content height still includes the lifted row.
    const int n = count();
    _shownOrder.clear();
    _shownTops.clear();
    _shownOrder.reserve(size_t(n));
    _shownTops.reserve(size_t(n));
    int y = _headerHeight;
    int slot = 0;
    for (int row = 0; row < n; ++row) {
        if (row == _dragFrom)
            continue;
        if (slot == _gap)
            y += rowHeight(_dragFrom) + _options.spacing;
        _shownOrder.push_back(row);
        _shownTops.push_back(y);
        y += rowHeight(row) + _options.spacing;
        ++slot;
    }
    // A smaller range can change the scroll value, which leads through scrollContentsBy() to
    // placeRows(); the slot tables must be complete by now.
    verticalScrollBar()->setRange(0, _options.scrollable && !_options.shrinkWrap
                                         ? std::max(0, _contentHeight + _options.bottomRoom - viewport()->height())
                                         : 0);
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(20);
    placeRows();
}

int RvDragListView::scrollOffset() const
{
    return verticalScrollBar()->value();
}

int RvDragListView::firstVisibleSlot() const
{
    const int top = scrollOffset();
    // The last slot that starts at or above the viewport's top.
    auto it = std::upper_bound(_shownTops.begin(), _shownTops.end(), top);
    // While the header still fills the top, no slot starts that high, and the first one is taken.
    return std::max(0, int(it - _shownTops.begin()) - 1);
}

void RvDragListView::placeRows()
{
    const int scroll = scrollOffset();
    const int width = viewport()->width();
    const int bottom = scroll + viewport()->height();
    if (_header)
        _header->setGeometry(0, -scroll, width, _headerHeight);
    if (!_model) {
        QList<QWidget*> visible;
        for (int slot = firstVisibleSlot(); slot < int(_shownOrder.size()) && _shownTops[size_t(slot)] < bottom; ++slot) {
            const int row = _shownOrder[size_t(slot)];
            QWidget* child = _children.at(row);
            child->setGeometry(0, _shownTops[size_t(slot)] - scroll, width, rowHeight(row));
            child->show();
            visible.append(child);
        }
        // Compares with the rows shown last time, so the cost depends on what is in view and not
        // on the list's length. A lifted row has no slot and is therefore hidden here as well.
        for (QWidget* child : std::as_const(_visibleWidgets))
            if (!visible.contains(child))
                child->hide();
        _visibleWidgets = visible;
    }
    _overlay->setGeometry(viewport()->rect());
    _overlay->raise();
    _overlay->update();
    viewport()->update();
}

QRect RvDragListView::rowRect(int index) const
{
    // The answer is in viewport coordinates and may lie outside the viewport for a row scrolled
    // away. The lifted row has no slot, so its place comes from the pointer.
    if (index == _dragFrom)
        return liftedRect();
    for (size_t slot = 0; slot < _shownOrder.size(); ++slot)
        if (_shownOrder[slot] == index)
            return QRect(0, _shownTops[slot] - scrollOffset(), viewport()->width(), rowHeight(index));
    return {};
}

QRect RvDragListView::handleRect(int index) const
{
    if (!isHandleShown(index))
        return {};
    const QRect row = rowRect(index);
    // QRect::right() is one less than left plus width, hence the + 1: in a row 300 wide with an
    // offset of 16 the handle ends at 284.
    const int x = int(row.right() + 1 - handleOffsetOf(index) - kHandleSize);
    return QRect(x, row.top() + (row.height() - kHandleSize) / 2, kHandleSize, kHandleSize);
}

QRect RvDragListView::liftedRect() const
{
    if (_dragFrom < 0)
        return {};
    const int h = rowHeight(_dragFrom);
    const int scroll = scrollOffset();
    // Works in list coordinates, so that the picture stays between the header and the end of the
    // list: with no header, a content height of 200 and a row of 40, its top goes no lower than
    // 160.
    const int top = std::clamp(_pointerY + scroll - _grabOffsetY, _headerHeight, std::max(_headerHeight, _contentHeight - h));
    return QRect(0, top - scroll, viewport()->width(), h);
}

void RvDragListView::paintRows(QPainter& painter)
{
    if (!_model || !_delegate)
        return;
    const int scroll = scrollOffset();
    const int bottom = scroll + viewport()->height();
    QStyleOptionViewItem option;
    option.initFrom(viewport());
    // Visits the slots in view, so a long model costs no more to paint than a short one. The
    // lifted row has no slot, which leaves its gap empty.
    for (int slot = firstVisibleSlot(); slot < int(_shownOrder.size()) && _shownTops[size_t(slot)] < bottom; ++slot) {
        const int row = _shownOrder[size_t(slot)];
        option.rect = QRect(0, _shownTops[size_t(slot)] - scroll, viewport()->width(), rowHeight(row));
        _delegate->paint(&painter, option, _model->index(row, 0));
    }
}

void RvDragListView::paintOverlay(QPainter& painter)
{
    const int scroll = scrollOffset();
    const int bottom = scroll + viewport()->height();
    for (int slot = firstVisibleSlot(); slot < int(_shownOrder.size()) && _shownTops[size_t(slot)] < bottom; ++slot) {
        const int row = _shownOrder[size_t(slot)];
        if (isHandleShown(row))
            painter.drawPixmap(handleRect(row), _handlePixmap);
    }
    if (_dragFrom < 0)
        return;
    const QRect lifted = liftedRect();
    // The lifted row's shadow grows with its elevation.
    painter.setRenderHint(QPainter::Antialiasing);
    // An elevation of 2.5 gives three translucent layers, the widest first. They overlap towards
    // the row, so the shadow darkens there, and the picture drawn afterwards covers the middle.
    const int layers = int(std::ceil(_elevation));
    for (int i = layers; i > 0; --i) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 10));
        painter.drawRoundedRect(QRectF(lifted).adjusted(-i * 0.5, -i * 0.3, i * 0.5, i * 1.0), i, i);
    }
    painter.drawPixmap(lifted.topLeft(), _lifted);
    if (isHandleShown(_dragFrom))
        painter.drawPixmap(handleRect(_dragFrom), _handlePixmap);
}

QPixmap RvDragListView::rowPicture(int index) const
{
    if (!_model)
        return _children.at(index)->grab();
    const qreal ratio = devicePixelRatioF();
    // The pixmap is sized in device pixels and then told its ratio, so painting can go on in
    // widget units: a row 300 wide at a ratio of 2 gets 600 pixels.
    QPixmap picture(QSize(viewport()->width(), rowHeight(index)) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    QStyleOptionViewItem option;
    option.initFrom(viewport());
    option.rect = QRect(0, 0, viewport()->width(), rowHeight(index));
    _delegate->paint(&p, option, _model->index(index, 0));
    return picture;
}

int RvDragListView::rowAtHandle(QPoint viewportPos) const
{
    const int scroll = scrollOffset();
    const int y = viewportPos.y() + scroll;
    // Finds the last slot starting at or above the point. Over the spacing that is the row before
    // it, so the handle's rectangle has the final word.
    auto it = std::upper_bound(_shownTops.begin(), _shownTops.end(), y);
    if (it == _shownTops.begin())
        return -1;
    const int row = _shownOrder[size_t(it - _shownTops.begin() - 1)];
    return handleRect(row).contains(viewportPos) ? row : -1;
}

void RvDragListView::startDrag(int index, QPoint viewportPos)
{
    // Taken before `_dragFrom` is set: from then on rowRect() answers with the lifted rectangle,
    // which is itself computed from this offset.
    _grabOffsetY = viewportPos.y() - rowRect(index).top();
    _pointerY = viewportPos.y();
    // The picture has to be taken before the row widget is hidden and its slot removed.
    _lifted = rowPicture(index);
    _dragFrom = index;
    // The gap opens at the row's own place, so the other rows don't move when the drag begins.
    _gap = index;
    if (!_model)
        _children.at(index)->hide();
    relayout();
    _elevation = 0;
    _lift->start();
    _autoScroll->start();
}

void RvDragListView::dragTo(QPoint viewportPos)
{
    _pointerY = viewportPos.y();
    updateGap();
    _overlay->update();
}

void RvDragListView::updateGap()
{
    // The lifted row passes another row when its centre crosses that row's centre in the list as
    // it was before the drag; the gap is the number of rows it has passed from the top. The
    // pointer counts, not the picture: the picture stops at the list's ends, where its centre
    // lies on the end row's centre, so a row dragged past the end would never pass the last row.
    const int liftedCentre = _pointerY + scrollOffset() - _grabOffsetY + rowHeight(_dragFrom) / 2;
    int y = _headerHeight;
    int gap = 0;
    for (int row = 0; row < count(); ++row) {
        const int h = rowHeight(row);
        if (row != _dragFrom) {
            // Rows of 40 without spacing, row 0 lifted: row 1 has its centre at 60, so a lifted
            // centre of 60 leaves the gap at 0 and 61 makes it 1. The centres ignore the open gap,
            // so moving the gap cannot push it back again.
            if (y + h / 2 >= liftedCentre)
                break;
            ++gap;
        }
        y += h + _options.spacing;
    }
    if (gap != _gap) {
        _gap = gap;
        relayout();
    }
}

void RvDragListView::autoScrollTick()
{
    if (_dragFrom < 0)
        return;
    QScrollBar* bar = verticalScrollBar();
    // Uses the pointer without the clamp of liftedRect(), so the list goes on scrolling while the
    // pointer is held beyond an edge. The step is the distance by which the row sticks out, but at
    // least kMinAutoScrollStep.
    const QRect lifted(0, _pointerY - _grabOffsetY, viewport()->width(), rowHeight(_dragFrom));
    const int overTop = -lifted.top();
    const int overBottom = lifted.bottom() + 1 - viewport()->height();
    int step = 0;
    if (overTop > 0 && bar->value() > bar->minimum())
        step = -std::max(overTop, kMinAutoScrollStep);
    else if (overBottom > 0 && bar->value() < bar->maximum())
        step = std::max(overBottom, kMinAutoScrollStep);
    if (step == 0)
        return;
    bar->setValue(bar->value() + step);
    // The rows have moved under a pointer that may be still, so the gap is worked out again
    // without waiting for a mouse move.
    updateGap();
}

void RvDragListView::cancelDrag()
{
    const int from = _dragFrom;
    // Both indices are cleared together because relayout() reads them as a pair. The layout itself
    // is left to the caller, which must run relayout() to close the gap.
    _dragFrom = -1;
    _gap = -1;
    _autoScroll->stop();
    _lift->stop();
    _lifted = QPixmap();
    if (!_model && from >= 0 && from < _children.size())
        _children.at(from)->show();
}

void RvDragListView::finishDrag()
{
    const int from = _dragFrom;
    // The gap counts the rows above the lifted one, so it is already the row's final index: with
    // four rows, row 0 dropped after row 2 has a gap of 2 and gives the order 1, 2, 0, 3.
    const int to = _gap;
    // The drag is over before the owner hears of it: it may rebuild or delete the list.
    cancelDrag();
    if (from == to) {
        relayout();
        return;
    }
    moveRow(from, to);
}

void RvDragListView::moveRow(int from, int to)
{
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to) {
        relayout();
        return;
    }
    // Widget rows are reordered here. A model keeps its order until it is changed itself, and its
    // signals then update the heights.
    if (!_model) {
        _children.move(from, to);
        measure();
    }
    relayout();
    // Last: the owner may delete the list while it handles the move.
    const OnReorder report = _onReorder;
    if (report)
        report(from, to);
}

bool RvDragListView::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QAbstractScrollArea::eventFilter(watched, event);
    // An application filter also sees mouse events sent to objects that are not widgets, such as
    // windows, and the cast below needs a widget.
    if (!watched->isWidgetType())
        return QAbstractScrollArea::eventFilter(watched, event);
    auto* receiver = static_cast<QWidget*>(watched);
    if (receiver != viewport() && !viewport()->isAncestorOf(receiver))
        return QAbstractScrollArea::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The receiver may be a widget deep inside a row with coordinates of its own, so the position
    // is taken from the global one.
    const QPoint at = viewport()->mapFromGlobal(mouse->globalPosition()).toPoint();
    switch (type) {
    case QEvent::MouseButtonPress: {
        // Another button pressed during a drag is swallowed, so the row under the pointer doesn't
        // react to it.
        if (isDragging())
            return true;
        if (mouse->button() != Qt::LeftButton)
            return false;
        const int row = rowAtHandle(at);
        if (row < 0)
            return false;
        startDrag(row, at);
        return true;
    }
    case QEvent::MouseMove:
        if (!isDragging())
            return false;
        dragTo(at);
        return true;
    default: // release
        if (!isDragging() || mouse->button() != Qt::LeftButton)
            return isDragging();
        // The release position counts too, in case no move event came for it.
        dragTo(at);
        finishDrag();
        // The owner may have deleted the list inside finishDrag(), so no member may be touched
        // from here on.
        return true;
    }
}

void RvDragListView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Measured again since row heights can depend on the width, and because measure() may have put
    // off painted rows until this resize.
    measure();
    relayout();
}

void RvDragListView::scrollContentsBy(int, int)
{
    // Rows are placed from the scroll value itself, so the deltas are not needed.
    placeRows();
}

bool RvDragListView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        QPainter painter(viewport());
        paintRows(painter);
        return true;
    }
    if (event->type() == QEvent::Wheel && (!_options.scrollable || _options.shrinkWrap)) {
        event->ignore(); // the page around scrolls
        return false;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

QSize RvDragListView::sizeHint() const
{
    // Asks for the full height of the rows, as a shrink-wrapped list doesn't scroll; measure()
    // calls updateGeometry() so that the layout around asks again.
    if (_options.shrinkWrap)
        return {QAbstractScrollArea::sizeHint().width(), _contentHeight + _options.bottomRoom};
    return QAbstractScrollArea::sizeHint();
}

QSize RvDragListView::minimumSizeHint() const
{
    if (_options.shrinkWrap)
        return {0, _contentHeight + _options.bottomRoom};
    return QAbstractScrollArea::minimumSizeHint();
}
