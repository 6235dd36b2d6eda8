/*
 * Reports pointer and key input on a list of painted cards through two signals, and supplies the
 * card geometry and ground that go with them. Both input handlers use the virtual cardRect, so a
 * subclass that narrows it changes which clicks count and also where a menu opened from the
 * keyboard appears.
 */
#include "app/widgets/card_row_list.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionViewItem>

CardRowList::CardRowList(QWidget* parent) : BatchedListView(parent)
{
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
}

QRect CardRowList::cardRect(int row) const
{
    // Without a model the rectangle is empty and contains no point, so no click can pass the test
    // in mouseReleaseEvent.
    return model() ? visualRect(model()->index(row, 0)) : QRect();
}

bool CardRowList::isHot(const QStyleOptionViewItem& option)
{
    return option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus);
}

void CardRowList::paintCard(QPainter* painter, const QRectF& box, const QColor& fill, bool hot, const QPen& border)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(box, 6, 6);
    painter->fillPath(path, fill);
    if (border.style() != Qt::NoPen) {
        painter->setPen(border);
        painter->drawPath(path);
    }
    // Laid on last: black at alpha 12 of 255, about 5%, darkens the fill and the inner half of the
    // outline together.
    if (hot)
        painter->fillPath(path, QColor(0, 0, 0, 12));
    painter->restore();
}

void CardRowList::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const QModelIndex index = indexAt(point);
    QListView::mouseReleaseEvent(event);
    // The index is invalid beside or below the rows; a valid one still has to pass cardRect, which
    // may be smaller than the row.
    if (!index.isValid() || !cardRect(index.row()).contains(point))
        return;
    if (event->button() == Qt::LeftButton)
        Q_EMIT rowClicked(index.row());
    else if (event->button() == Qt::RightButton)
        Q_EMIT rowMenuRequested(index.row(), point);
}

void CardRowList::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex index = currentIndex();
    const int key = event->key();
    if (index.isValid() && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        Q_EMIT rowClicked(index.row());
        return;
    }
    if (index.isValid() && key == Qt::Key_Menu) {
        Q_EMIT rowMenuRequested(index.row(), cardRect(index.row()).center());
        return;
    }
    // Other keys go to the base class, whose arrow handling moves the current index that is read
    // above.
    QListView::keyPressEvent(event);
}
