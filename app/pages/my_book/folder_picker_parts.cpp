/*
 * Puts together the page for choosing a folder and returns pointers to the widgets its caller
 * fills later. The caller's callbacks are wired once in build; showRows then replaces the rows and
 * decides between the list and the empty view, so it needs the parts that build returned.
 */
#include "app/pages/my_book/folder_picker_parts.h"

#include "app/pages/my_book/book_type.h"
#include "app/pages/my_book/folder_row_list.h"
#include "app/widgets/floating_add_button.h"
#include "app/widgets/vn_scaffold.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/view/rv_bread_crumbs.h"
#include "lumenkit/widgets/view/rv_empty_view.h"

#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

FolderPickerParts FolderPickerParts::build(const QString& title, Actions actions, QWidget* above)
{
    FolderPickerParts parts;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(8);
    if (above)
        column->addWidget(above);
    parts.crumbs = book_type_path::newCrumbs(std::move(actions.onCrumb));
    parts.crumbs->setContentsMargins(16, 0, 16, 0);
    column->addWidget(parts.crumbs);
    parts.list = new FolderRowList;
    // The emitting widget is also the context, so the connection ends with it; whatever the
    // callback captures has to stay valid that long.
    QObject::connect(parts.list, &FolderRowList::rowClicked, parts.list, std::move(actions.onRow));
    parts.empty = new RvEmptyView;
    parts.stack = new QStackedWidget;
    parts.stack->addWidget(parts.list);
    parts.stack->addWidget(parts.empty);
    column->addWidget(parts.stack, 1);

    auto* move = new FloatingAddButton(u"移动到这里"_s, FloatingAddButton::Glyph::check);
    QObject::connect(move, &QAbstractButton::clicked, move, std::move(actions.onMove));
    parts.move = move;

    RvHeadBarOptions head;
    head.titleText = title;
    auto* headBar = new RvHeadBar(head);
    // Null if the head bar's title widget is of another type.
    parts.title = qobject_cast<RvAppBarTitle*>(headBar->titleWidget());
    VnScaffoldOptions scaffold;
    scaffold.headBar = headBar;
    scaffold.body = body;
    scaffold.floatingButton = parts.move;
    parts.view = new VnScaffold(scaffold);
    return parts;
}

void FolderPickerParts::showRows(const QList<FolderRow>& rows)
{
    list->rowModel()->setRows(rows);
    // The two pointer types differ, so one is cast to the common base for the conditional to
    // compile.
    stack->setCurrentWidget(rows.isEmpty() ? static_cast<QWidget*>(empty) : list);
}
