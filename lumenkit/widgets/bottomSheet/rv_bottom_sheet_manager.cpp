/*
 * Each call builds a modal route at the bottom, gives it a sheet as content and pushes it on the
 * global overlay host. The sheets do not know the route: they report taps through the closures
 * made here, and those close it.
 */
#include "lumenkit/widgets/bottomSheet/rv_bottom_sheet_manager.h"

#include "lumenkit/widgets/bottomSheet/sheets/rv_action_list_bottom_sheet.h"
#include "lumenkit/widgets/bottomSheet/sheets/rv_bottom_sheet_view.h"
#include "lumenkit/widgets/overlay/rv_overlay_host.h"

#include <QPointer>

void RvBottomSheetManager::showActionList(const QList<RvActionListData>& list,
                                          std::function<void(int, const RvActionListData&)> callback,
                                          const QString& title)
{
    RvOverlayHost* overlay = RvOverlayHost::global();
    if (!overlay)
        return;
    auto* route = new RvModalRoute(nullptr, RvModalRoute::Placement::Bottom);
    // The closures hold the route weakly, so a call that comes after the route is destroyed skips
    // the close.
    QPointer<RvModalRoute> guard(route);
    auto* sheet = new RvActionListBottomSheet(
        list, title,
        [guard, list, callback = std::move(callback)](int index) {
            if (guard)
                guard->close();
            // The closure owns a copy of the list, so the index still finds its row when the
            // caller's list is gone.
            if (callback)
                callback(index, list[index]);
        },
        [guard] {
            if (guard)
                guard->close();
        });
    route->setContent(sheet);
    route->setMaxContentWidth(450);
    overlay->push(route);
}

void RvBottomSheetManager::showBottomSheet(const QString& title, QWidget* content)
{
    RvOverlayHost* overlay = RvOverlayHost::global();
    // Without a host nothing is shown, and the content stays untouched with the caller.
    if (!overlay)
        return;
    auto* route = new RvModalRoute(nullptr, RvModalRoute::Placement::Bottom);
    QPointer<RvModalRoute> guard(route);
    auto* sheet = new RvBottomSheetView(title, content, [guard] {
        if (guard)
            guard->close();
    });
    route->setContent(sheet);
    overlay->push(route);
}
