/*
 * Runs a tab page whose list comes from a controller that the subclass supplies. The subclass's
 * constructor calls beginColumn(), may add rows of its own, then calls finish(), which ties the
 * controller's updates to refresh() and queues load(). load() hands the host's book id to the
 * controller and makes it reload.
 */
#include "app/pages/my_book/book_detail/planning_tab_page.h"

#include "app/pages/my_book/book_detail/planning_paint.h"
#include "app/widgets/vn_search_bar.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

// _color is declared before _host, so the text colour is copied before the host is moved from; the
// declaration order in the class must stay that way.
PlanningTabPage::PlanningTabPage(PlanningTabHost host, QWidget* parent)
    : QWidget(parent), _color(host.textColor), _host(std::move(host))
{
}

QVBoxLayout* PlanningTabPage::beginColumn(const QString& searchHint)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(6);
    QPointer<PlanningTabController> c(tabController());
    _search = new VnSearchBar(planningTextColor(_color), searchHint, [c](const QString& value) {
        if (c)
            c->setSearchText(value);
    });
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(10, 0, 10, 0);
    searchRow->addWidget(_search);
    column->addLayout(searchRow);
    return column;
}

void PlanningTabPage::finish(QVBoxLayout* column, QWidget* list, QWidget* empty)
{
    _list = list;
    _empty = empty;
    _body = new QStackedWidget;
    _body->addWidget(list);
    _body->addWidget(empty);
    column->addWidget(_body, 1);
    if (PlanningTabController* c = tabController())
        connect(c, &platform::state::Controller::updated, this, [this] { refresh(); });
    refresh();
    QTimer::singleShot(0, this, &PlanningTabPage::load);
}

void PlanningTabPage::showEmpty(bool empty) { _body->setCurrentWidget(empty ? _empty : _list); }

void PlanningTabPage::setHost(PlanningTabHost host)
{
    PlanningTabController* c = tabController();
    // The controller's own id is compared too: tabs can share a controller, so it may hold another
    // book while this host's id is unchanged.
    const bool sameBook = host.bookId == _host.bookId && c && c->bookId == host.bookId;
    _host = std::move(host);
    if (!sameBook)
        QTimer::singleShot(0, this, &PlanningTabPage::load);
}

void PlanningTabPage::load()
{
    PlanningTabController* c = tabController();
    if (!c)
        return;
    c->bookId = _host.bookId;
    c->refreshData();
}
