#pragma once
// What the side lists of a book (the chapter tree, the planning tabs) share in their look and in
// what they read from their host: the thin always-shown scroll bar, the outlined buttons of the
// side-panel form, the records open in the editor, and the callback that opens a new record.
#include "app/pages/my_book/book_detail/planning_tab_host.h"
#include "lumenkit/widgets/button/rv_outline_button.h"

#include <QPoint>
#include <QSet>
#include <QString>

#include <QModelIndex>
#include <utility>

class QAbstractItemView;
class QContextMenuEvent;
class QMouseEvent;

namespace side_list_parts {

// A style sheet for a list or tree view `viewClass` ("QListView"): no frame or background, and a
// thin scroll bar whose thumb is always shown.
QString thinScrollSheet(const QString& viewClass);
// Sets up a side list (`viewClass` as for thinScrollSheet): no selection or editing, pixel
// scrolling, the thin always-shown scroll bar and no horizontal one, no frame or background, and
// keyboard focus for the arrow keys and Enter.
void setUpSideList(QAbstractItemView& view, const QString& viewClass);
// The row a context menu is for and where it opens: the row under the mouse, or the current row
// when the menu key asked (an invalid index when there is none, at the event's place).
std::pair<QModelIndex, QPoint> contextMenuTarget(const QAbstractItemView& view, const QContextMenuEvent& event);
// The side-panel form's buttons ("新建章", "新建大纲" …) in the host's text colour.
RvOutlineButtonStyle buttonStyle(const QColor& text, const QString& tooltip = QString());
// The ids of the records open in the editor's main area, pinned panes and floating window.
QSet<qint64> openIds(const PlanningTabHost& host);
// Opens a record just made in the editor (side form only; 0: nothing was made).
std::function<void(qint64)> openNew(const PlanningTabHost& host);

// A left press on a row of a reorderable list that becomes a drag once the pointer has moved the
// platform's drag distance with the button held. Presses elsewhere or with another button never
// drag.
class RowPressDrag {
public:
    void press(const QAbstractItemView& view, const QMouseEvent& event);
    // True while the press is a drag, starting it when the pointer has gone far enough.
    bool move(const QMouseEvent& event);
    bool dragging() const { return _dragging; }
    int pressRow() const { return _row; }
    // Ends the press; answers the pressed row when the press was a drag, else -1.
    int release();

private:
    int _row = -1;
    QPoint _pos;
    bool _dragging = false;
};

} // namespace side_list_parts
