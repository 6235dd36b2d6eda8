/*
 * Fills the page with a head bar and a scrolling wrap of tiles, built through a page builder that
 * holds the controller. The constructor first collects the routes that have a page, then has the
 * view built, then ties the sync icon to the home controller. Row heights go from the wrap to the
 * controller, and a build hands the height found in its state to the new tiles.
 */
#include "app/pages/com_service/com_service_page.h"

#include "app/config/app_context.h"
#include "app/pages/com_service/com_service_controller.h"
#include "app/pages/com_service/com_service_tile.h"
#include "app/pages/home/home_controller.h"
#include "app/pages/home/home_sync_button.h"
#include "app/router/route_map.h"
#include "app/widgets/aligned_wrap.h"
#include "app/widgets/vn_scaffold.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "platform/state/registry.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ComServicePage::ComServicePage(AppContext& context, QWidget* parent) : QWidget(parent), _context(context)
{
    setObjectName(u"comServicePage"_s);
    // Must be filled before ensureBuilt(): buildView asks hasPage() while it makes the tiles, and
    // with an empty list the answer would be false for any route.
    for (const RouteMap::Entry& entry : RouteMap::getPages(context))
        if (entry.page)
            _routesWithPages << entry.name;
    _builder = RvPageBuilder<ComServiceController>::fill(this, new ComServiceController, true,
                                                         [this](ComServiceController& c) { return buildView(c); });
    _builder->ensureBuilt();
    // The home controller turns the sync icons of the pages beside it while a run is under way.
    if (auto* home = platform::state::Registry::instance().findOrNull<HomeController>()) {
        // The connection lasts as long as this page, but the controller may be deleted before it;
        // the guarded pointer then reads null and the signal is ignored.
        QPointer<ComServiceController> c(controller());
        connect(home, &HomeController::rotateChanged, this, [c](bool rotating) {
            if (c)
                rotating ? c->startRotate() : c->stopRotate();
        });
    }
    // A run that began before the connection above sent its signal too early for this page, so the
    // present state is asked once.
    if (_context.sync.isSyncing())
        controller()->startRotate();
}

ComServiceController* ComServicePage::controller() const
{
    // The cast holds because the constructor filled _builder with this very controller type; the
    // two must change together.
    return static_cast<RvPageBuilder<ComServiceController>*>(_builder)->controller();
}

QList<ComServiceTileButton*> ComServicePage::tiles() const
{
    return _wrap ? _wrap->findChildren<ComServiceTileButton*>(Qt::FindDirectChildrenOnly) : QList<ComServiceTileButton*>();
}

bool ComServicePage::hasPage(const QString& route) const
{
    return _routesWithPages.contains(route);
}

QWidget* ComServicePage::buildView(ComServiceController& controller)
{
    QPointer<ComServiceController> c(&controller);
    RvHeadBarOptions head;
    head.showBack = false;
    head.actions = QList<QWidget*>{new HomeSyncButton(_context, &controller.rotateController)};

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* padded = new QVBoxLayout(content);
    padded->setContentsMargins(16, 16, 16, 16);
    // Each build puts a new container here, so tiles() looks into the view built last and gives an
    // empty list before the first one.
    _wrap = new QWidget;
    auto* wrap = new AlignedWrap(AlignedWrapGeometry{}, [c](int row, double height) {
        if (c)
            c->rowHeightChanged(row, height);
    });
    wrap->setContentsMargins(0, 0, 0, 0);
    // With the layout already set on the container, addWidget makes it the parent of each button;
    // tiles() relies on this, as it searches direct children only.
    _wrap->setLayout(wrap);
    padded->addWidget(_wrap);
    padded->addStretch(1);
    for (const ComServiceTile& tile : controller.shownTiles([this](const QString& route) { return hasPage(route); })) {
        auto* button = new ComServiceTileButton(tile.title, tile.description, controller.state.itemHeight);
        connect(button, &QAbstractButton::clicked, button, tile.open);
        wrap->addWidget(button);
    }
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);

    VnScaffoldOptions scaffold;
    scaffold.headBar = new RvHeadBar(head);
    scaffold.body = scroll;
    return new VnScaffold(scaffold);
}
