#include "lumenkit/widgets/list/rv_drag_list_view.h"

#include "lumenkit/utils/rv_library_assets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>

RvDragListView::RvDragListView(const QList<QWidget*>& children, std::function<void(int, int)> onReorder,
                               const RvDragListOptions& options, QWidget* parent)
    : QWidget(parent), _onReorder(std::move(onReorder)), _options(options), _layout(new QVBoxLayout(this))
{
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);
    if (_options.header)
        _layout->addWidget(_options.header);
    for (int i = 0; i < children.size(); ++i) {
        auto* frame = new QWidget;
        auto* row = new QHBoxLayout(frame);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        QWidget* child = children.at(i);
        row->addWidget(child, 1);
        // The handle lies over the row's end, not beside it.
        auto* handle = new QLabel(frame);
        handle->setPixmap(RvLibraryAssets::pixmap(QStringLiteral("assets/images/common/ic_paixu_16.png"), QSize(16, 16),
                                                  devicePixelRatioF(), _options.handleColor));
        handle->setFixedSize(16, 16);
        handle->setCursor(Qt::SizeVerCursor);
        handle->installEventFilter(this);
        frame->installEventFilter(this);
        if (_options.hideDragIcon && _options.hideDragIcon(i))
            handle->hide();
        _rows.append(Row{frame, child, handle});
    }
    relayout();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

QWidget* RvDragListView::childAt(int index) const
{
    return index >= 0 && index < _rows.size() ? _rows.at(index).child : nullptr;
}

QWidget* RvDragListView::handleAt(int index) const
{
    return index >= 0 && index < _rows.size() ? _rows.at(index).handle : nullptr;
}

void RvDragListView::relayout()
{
    for (const Row& row : _rows)
        _layout->removeWidget(row.frame);
    for (int i = 0; i < _rows.size(); ++i) {
        const Row& row = _rows.at(i);
        row.frame->layout()->setContentsMargins(0, 0, 0, i + 1 < _rows.size() ? _options.spacing : 0);
        _layout->addWidget(row.frame);
        placeHandle(i);
    }
    updateGeometry();
}

void RvDragListView::placeHandle(int index)
{
    const Row& row = _rows.at(index);
    const int offset = _options.handleOffset ? _options.handleOffset(index).value_or(16) : 16;
    const int bottomGap = row.frame->layout()->contentsMargins().bottom();
    row.handle->move(row.frame->width() - offset - row.handle->width(),
                     (row.frame->height() - bottomGap - row.handle->height()) / 2);
    row.handle->raise();
}

int RvDragListView::targetIndexFor(int from, int y) const
{
    int target = 0;
    for (int i = 0; i < _rows.size(); ++i) {
        if (i == from)
            continue;
        const QRect g = _rows.at(i).frame->geometry();
        if (g.center().y() < y)
            ++target;
    }
    return target;
}

void RvDragListView::moveRow(int from, int to)
{
    if (from < 0 || from >= _rows.size() || to < 0 || to >= _rows.size() || from == to)
        return;
    _rows.move(from, to);
    relayout();
    if (_onReorder)
        _onReorder(from, to);
}

bool RvDragListView::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < _rows.size(); ++i)
        if (_rows.at(i).frame == watched && event->type() == QEvent::Resize)
            placeHandle(i);
    int index = -1;
    for (int i = 0; i < _rows.size(); ++i)
        if (_rows.at(i).handle == watched)
            index = i;
    if (index < 0)
        return QWidget::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton)
            break;
        _dragFrom = index;
        QWidget* frame = _rows.at(index).frame;
        _dragGrabY = mapFromGlobal(e->globalPosition().toPoint()).y() - frame->y();
        // The lifted row follows the pointer as a picture over the list.
        _ghost = new QLabel(this);
        _ghost->setPixmap(frame->grab());
        _ghost->setGeometry(frame->geometry());
        _ghost->setAttribute(Qt::WA_TransparentForMouseEvents);
        _ghost->show();
        _ghost->raise();
        return true;
    }
    case QEvent::MouseMove:
        if (_dragFrom >= 0 && _ghost) {
            auto* e = static_cast<QMouseEvent*>(event);
            const int y = mapFromGlobal(e->globalPosition().toPoint()).y() - _dragGrabY;
            _ghost->move(_ghost->x(), std::clamp(y, 0, std::max(0, height() - _ghost->height())));
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (_dragFrom >= 0) {
            auto* e = static_cast<QMouseEvent*>(event);
            const int centreY = mapFromGlobal(e->globalPosition().toPoint()).y() - _dragGrabY +
                                _rows.at(_dragFrom).frame->height() / 2;
            const int from = _dragFrom;
            _dragFrom = -1;
            if (_ghost)
                _ghost->deleteLater();
            moveRow(from, targetIndexFor(from, centreY));
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
