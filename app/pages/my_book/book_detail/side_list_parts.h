#pragma once
// What the side lists of a book (the chapter tree, the planning tabs) share in their look and in
// what they read from their host: the thin always-shown scroll bar, the outlined buttons of the
// side-panel form, the records open in the editor, and the callback that opens a new record.
#include "app/pages/my_book/book_detail/planning_tab_host.h"
#include "lumenkit/widgets/button/rv_outline_button.h"

#include <QSet>
#include <QString>

namespace side_list_parts {

// A style sheet for a list or tree view `viewClass` ("QListView"): no frame or background, and a
// thin scroll bar whose thumb is always shown.
QString thinScrollSheet(const QString& viewClass);
// The side-panel form's buttons ("新建章", "新建大纲" …) in the host's text colour.
RvOutlineButtonStyle buttonStyle(const QColor& text, const QString& tooltip = QString());
// The ids of the records open in the editor's main area, pinned panes and floating window.
QSet<qint64> openIds(const PlanningTabHost& host);
// Opens a record just made in the editor (side form only; 0: nothing was made).
std::function<void(qint64)> openNew(const PlanningTabHost& host);

} // namespace side_list_parts
