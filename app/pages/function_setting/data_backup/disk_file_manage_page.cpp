/*
 * Lays a pull-to-refresh list of remote backups under an empty view and passes clicks and pulls on
 * to the controller. The builder is given buildView, which creates the widgets on its first call
 * and on later ones just copies controller.state.list into the row model. A pull goes to
 * onRefresh, and refreshEnded brings the strip back to rest.
 */
#include "app/pages/function_setting/data_backup/disk_file_manage_page.h"

#include "app/pages/function_setting/data_backup/disk_file_list.h"
#include "app/pages/function_setting/data_backup/disk_file_manage_controller.h"
#include "app/widgets/common_actions.h"
#include "app/widgets/vn_scaffold.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/list/rv_pull_refresh.h"
#include "lumenkit/widgets/view/rv_empty_view.h"

#include <QPointer>
#include <QStackedLayout>

DiskFileManagePage::DiskFileManagePage(AppContext& context, DiskFileManageController* controller, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("diskFileManagePage"));
    // A null controller makes the page create its own from the context; one passed in is used as
    // it is.
    _builder = RvPageBuilder<DiskFileManageController>::fill(
        this, controller ? controller : new DiskFileManageController(context), false,
        [this](DiskFileManageController& c) { return buildView(c); });
    _builder->ensureBuilt();
}

DiskFileManageController* DiskFileManagePage::controller() const
{
    // The cast relies on the constructor having filled _builder with this same controller type;
    // the two must change together.
    return static_cast<RvPageBuilder<DiskFileManageController>*>(_builder)->controller();
}

bool DiskFileManagePage::showsEmptyView() const
{
    // isVisibleTo ignores whether the page itself is on screen, so the answer also holds while the
    // page is hidden.
    return _empty && _empty->isVisibleTo(this);
}

QWidget* DiskFileManagePage::buildView(DiskFileManageController& controller)
{
    if (_view) {
        refresh(controller);
        return _view;
    }
    QPointer<DiskFileManageController> c(&controller);
    _list = new DiskFileList;
    connect(_list, &DiskFileList::rowClicked, this, [c](int row) {
        if (c)
            c->onTapFile(row);
    });
    connect(_list, &DiskFileList::rowMenuRequested, this, [this, c](int row, const QPoint& point) {
        // The menu's entry may be picked after the controller has gone, so it checks the QPointer
        // again.
        showRightPop(_list->viewport(), point,
                     {{DiskFileManageController::kImportEntry, {}, [c, row] {
                           if (c)
                               c->importFile(row);
                       }}});
    });

    _pull = new RvPullRefresh(_list);
    _pull->setOnRefresh([c] {
        if (c)
            c->onRefresh();
    });
    connect(&controller, &DiskFileManageController::refreshEnded, _pull, &RvPullRefresh::finishRefresh);

    // The empty view lies over the list and lets the pointer through, so an empty list can still
    // be pulled.
    auto* layers = new QWidget;
    auto* stack = new QStackedLayout(layers);
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->addWidget(_pull);
    _empty = new RvEmptyView;
    _empty->setAttribute(Qt::WA_TransparentForMouseEvents);
    stack->addWidget(_empty);
    // StackAll shows both layers and raises the current one; without this the list, added first,
    // would stay on top.
    stack->setCurrentWidget(_empty);

    RvHeadBarOptions head;
    head.titleText = kTitle;
    VnScaffoldOptions options;
    options.headBar = new RvHeadBar(head);
    options.body = layers;
    _view = new VnScaffold(options);
    // The controller started its first refresh when it started; the strip shows it.
    if (controller.isRefreshing())
        _pull->beginRefresh();
    refresh(controller);
    return _view;
}

void DiskFileManagePage::refresh(DiskFileManageController& controller)
{
    _list->rowModel()->setRows(controller.state.list);
    _empty->setVisible(controller.state.list.isEmpty());
}
