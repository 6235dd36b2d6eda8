/*
 * Loads the enabled sites into the state and passes taps on to the route operations; a failed read
 * shows a toast and keeps the list already held.
 */
#include "app/pages/com_service/web_helper/web_helper_controller.h"

#include "app/database/db_manager/web_helper_dao.h"
#include "app/router/route_map.h"
#include "lumenkit/utils/toast_util.h"

#include <QPointer>

void WebHelperController::onInit()
{
    RvPageController::onInit();
    onRefresh();
}

void WebHelperController::onRefresh()
{
    auto sites = WebHelperDao::getAllEnabled();
    if (!sites.ok()) {
        RvToast::showNormal(sites.error());
        return;
    }
    state.sites = std::move(sites).value();
    update();
}

void WebHelperController::openSite(const WebHelperBox& site)
{
    RouteMap::goWebPage(site.name, site.url);
}

void WebHelperController::goManage()
{
    // The callback runs later, when this controller may be gone or closed.
    QPointer<WebHelperController> self(this);
    RouteMap::goWebManagePage([self] {
        if (self && !self->isClosed())
            self->onRefresh();
    });
}
