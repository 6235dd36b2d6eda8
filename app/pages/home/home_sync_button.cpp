/*
 * Joins a head-bar button to the home controller and the sync state. A click goes to the
 * controller, while signals from the sync coordinator and the settings redraw the due mark.
 */
#include "app/pages/home/home_sync_button.h"

#include "app/config/app_context.h"
#include "app/pages/home/home_controller.h"
#include "app/widgets/vn_rotate_logo.h"
#include "platform/state/registry.h"

#include <QPointer>
#include <QTimer>

namespace {

VnHeadButtonOptions syncOptions()
{
    VnHeadButtonOptions options;
    options.tooltip = QStringLiteral("一键同步");
    // The controller is looked up at each click, so the button may be made before one is
    // registered.
    options.onTap = [] {
        if (auto* home = platform::state::Registry::instance().findOrNull<HomeController>())
            home->oneKeySync(true);
    };
    return options;
}

} // namespace

HomeSyncButton::HomeSyncButton(AppContext& context, VnRotateLogoController* rotation, QWidget* parent)
    : VnHeadButton(new VnRotateLogo(rotation), syncOptions(), parent)
{
    // The logo was created in the base constructor's argument, so it has to be found again among
    // the children.
    _logo = findChild<VnRotateLogo*>();
    setObjectName(QStringLiteral("homeSyncButton"));
    auto showMark = [this, &context] {
        _logo->setShowDot(showsDueMark(context.sync.needSync(), context.settings.onlyHandSync()));
    };
    showMark();
    // Either input can change the mark, so both signals run the same check.
    connect(&context.sync, &SyncCoordinator::needSyncChanged, this, showMark);
    connect(&context.settings, &AppSettings::onlyHandSyncChanged, this, showMark);
    // A page that rebuilds its head bar during a run gets a new logo: it turns on once shown, as
    // the one it replaces did.
    if (context.sync.isSyncing()) {
        QPointer<VnRotateLogoController> controller(rotation);
        QTimer::singleShot(0, this, [controller] {
            if (controller)
                controller->start();
        });
    }
}
