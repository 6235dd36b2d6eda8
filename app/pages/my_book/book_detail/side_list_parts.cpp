/*
 * Gives the side lists their common look and turns mouse, menu and host values into rows and
 * record ids. setUpSideList() applies the view settings and the sheet from thinScrollSheet().
 * RowPressDrag needs its calls in the order press(), move(), release(), as the row noted by the
 * first is what the last one answers.
 */
#include "app/pages/my_book/book_detail/side_list_parts.h"

#include "app/utils/theme_utils.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

namespace side_list_parts {

QString thinScrollSheet(const QString& viewClass)
{
    // The adjacent literals join into one before the u prefix and _s suffix apply, so viewClass is
    // put in front of the whole sheet once. The thumb's alpha of 38 out of 255 is about 15 %
    // opacity.
    return viewClass + u" { background: transparent; border: none; }"
                       "QScrollBar:vertical { width: 10px; background: transparent; margin: 0; }"
                       "QScrollBar::handle:vertical { background: rgba(128, 128, 128, 38); border-radius: 5px;"
                       " min-height: 60px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"_s;
}

void setUpSideList(QAbstractItemView& view, const QString& viewClass)
{
    view.setSelectionMode(QAbstractItemView::NoSelection);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view.setFrameShape(QFrame::NoFrame);
    view.setFocusPolicy(Qt::StrongFocus);
    view.viewport()->setAutoFillBackground(false);
    view.setStyleSheet(thinScrollSheet(viewClass));
}

// Positions are in viewport coordinates, as indexAt() and visualRect() use them. A menu asked for
// by key has no useful pointer position, so it opens at the centre of the current row.
std::pair<QModelIndex, QPoint> contextMenuTarget(const QAbstractItemView& view, const QContextMenuEvent& event)
{
    const bool mouse = event.reason() == QContextMenuEvent::Mouse;
    const QPoint at = mouse ? event.pos() : view.visualRect(view.currentIndex()).center();
    const QModelIndex index = mouse ? view.indexAt(at) : view.currentIndex();
    return {index, index.isValid() ? at : event.pos()};
}

RvOutlineButtonStyle buttonStyle(const QColor& text, const QString& tooltip)
{
    RvOutlineButtonStyle style;
    style.textColor = ThemeUtils::withOpacity(text, 0.8);
    style.borderColor = ThemeUtils::withOpacity(text, 0.1);
    style.fontSize = 13;
    style.verticalPadding = 5;
    style.minWidth = 0;
    style.horizontalPadding = 12;
    style.tooltip = tooltip;
    return style;
}

QSet<qint64> openIds(const PlanningTabHost& host)
{
    QSet<qint64> ids;
    for (const auto& id : {host.editChapterId, host.fixRightChapterId, host.fixLeftChapterId, host.floatingChapterId})
        if (id)
            ids.insert(*id);
    return ids;
}

std::function<void(qint64)> openNew(const PlanningTabHost& host)
{
    // The callback is copied, so the returned function does not depend on the host's lifetime;
    // passing true has the open record stored first.
    return [open = host.onChapterTap](qint64 id) {
        if (id != 0 && open)
            open(id, true);
    };
}

void RowPressDrag::press(const QAbstractItemView& view, const QMouseEvent& event)
{
    // Cleared before the button check, so a press with another button also forgets a drag left
    // from an earlier press.
    _dragging = false;
    _row = -1;
    if (event.button() != Qt::LeftButton)
        return;
    const QModelIndex at = view.indexAt(event.position().toPoint());
    if (at.isValid()) {
        _row = at.row();
        _pos = event.position().toPoint();
    }
}

bool RowPressDrag::move(const QMouseEvent& event)
{
    // The distance is the sum of both axes: with a drag distance of 10, a pointer 6 right and 4
    // down of the press starts the drag. Once started, moving back towards the press does not end
    // it.
    if (_row >= 0 && !_dragging && (event.buttons() & Qt::LeftButton)
        && (event.position().toPoint() - _pos).manhattanLength() >= QApplication::startDragDistance())
        _dragging = true;
    return _dragging && (event.buttons() & Qt::LeftButton);
}

int RowPressDrag::release()
{
    // Read before the reset below; a plain click never set _dragging and so yields -1.
    const int row = _dragging ? _row : -1;
    _dragging = false;
    _row = -1;
    return row;
}

} // namespace side_list_parts
