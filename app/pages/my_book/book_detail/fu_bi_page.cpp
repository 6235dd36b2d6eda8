/*
 * Joins the marks list to its controller. Clicks on a card and the entries of its context menu
 * call the controller, and refresh() copies the controller's marks into the model and switches the
 * empty view. The controller is shared and may go away first, so it is held by a QPointer and
 * tested before use.
 */
#include "app/pages/my_book/book_detail/fu_bi_page.h"

#include "app/pages/my_book/book_detail/fu_bi_list_delegate.h"
#include "app/pages/my_book/book_detail/planning_paint.h"
#include "app/pages/my_book/book_detail/shared_tab_controller.h"
#include "app/widgets/common_actions.h"
#include "app/widgets/vn_search_bar.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/view/rv_empty_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace fu_bi_page_detail {

// For the actions that return a status; success stays silent.
void reportFailure(const platform::Status& status)
{
    if (!status.ok())
        RvToast::showNormal(status.error());
}

} // namespace fu_bi_page_detail

using namespace fu_bi_page_detail;

// The parameter has been moved into the base class by the time the controller is made, so the
// editor getter is read through this->host().
FuBiPage::FuBiPage(PlanningTabHost host, QWidget* parent)
    : PlanningTabPage(std::move(host), parent),
      _controller(shared_tab_controller::hold<FuBiController>(new FuBiController(this->host().planningEditor)))
{
    setObjectName(u"fuBiPage"_s);
    QVBoxLayout* column = beginColumn(u"输入搜索的内容"_s);

    _model = new FuBiListModel(this);
    _delegate = new FuBiTileDelegate(_color, this);
    _marks = new PlanningListView(QListView::TopToBottom);
    _marks->setModel(_model);
    _marks->setItemDelegate(_delegate);
    _marks->setReorderable(false);
    // Hands the list's row width to the delegate, whose sizeHint has no other source for it.
    _marks->onRowWidth = [this](int width) { _delegate->setRowWidth(width); };
    // Wraps an action so that the controller and the row number are tested at the click, not when
    // the handler is set.
    const auto withMark = [this](auto action) {
        return [this, action](int row) {
            if (_controller && row < _model->rows().size())
                action(*_controller.data(), _model->rows()[row]);
        };
    };
    _delegate->onEdit = withMark([](FuBiController& m, const FuBiBox& mark) { m.editBiaoJi(mark); });
    _delegate->onDone = withMark([](FuBiController& m, const FuBiBox& mark) { reportFailure(m.doneFuBi(mark)); });
    _delegate->onLocate = withMark([](FuBiController& m, const FuBiBox& mark) { m.locationFuBi(mark); });
    _marks->onContextMenu = [this](const QModelIndex& index, QPoint at) {
        if (index.isValid() && index.row() < _model->rows().size())
            showRightPop(_marks->viewport(), at, markMenu(_model->rows()[index.row()]));
    };

    finish(column, _marks, new RvEmptyView(kEmptyText));
}

// Pairs with the hold() in the constructor.
FuBiPage::~FuBiPage() { shared_tab_controller::release<FuBiController>(_controller); }

void FuBiPage::refresh()
{
    if (!_controller)
        return;
    _model->setRows(_controller->state.marks);
    showEmpty(_controller->state.marks.isEmpty());
}

QList<RightPopMenuData> FuBiPage::markMenu(const FuBiBox& mark)
{
    // The entries keep a guarded pointer and their own copy of the mark, so a reload or the end of
    // the controller while the menu is open does no harm.
    QPointer<FuBiController> c(_controller.data());
    QList<RightPopMenuData> items{
        {u"定位标记"_s, menuIcon(u"map"_s), [c, mark] { if (c) c->locationFuBi(mark); }},
        {u"修改标记"_s, menuIcon(u"edit"_s), [c, mark] { if (c) c->editBiaoJi(mark); }},
    };
    // doneFuBi toggles, so this entry is left out for a done mark, where it would undo the state;
    // the check on the card still does that.
    if (mark.isDone != 1)
        items.append({u"完成标记"_s, menuIcon(u"check_box_blank"_s), [c, mark] { if (c) reportFailure(c->doneFuBi(mark)); }});
    items.append({u"删除标记"_s, menuIcon(u"delete"_s), [c, mark] { if (c) reportFailure(c->deleteFuBi(mark)); }});
    return items;
}
