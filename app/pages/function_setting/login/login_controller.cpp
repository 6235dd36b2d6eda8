/*
 * Leads from the login choice page to one of two login pages. Both buttons require the consent
 * first; the e-mail way then opens its page directly, while the QR way opens its page from the
 * login notice's continuation.
 */
#include "app/pages/function_setting/login/login_controller.h"

#include "app/pages/function_setting/login/account_gate.h"
#include "app/pages/home/home_controller.h"
#include "app/router/route_map.h"
#include "app/utils/account_util.h"
#include "app/utils/eventbus/locale_change_event.h"
#include "lumenkit/utils/event_bus.h"
#include "lumenkit/utils/toast_util.h"
#include "platform/state/registry.h"

void LoginController::onEmailLogin()
{
    if (!AccountGate::consentGiven())
        return;
    // The e-mail page shows the notice before it sends.
    emailAuthLogin();
}

void LoginController::onScanLogin()
{
    if (!AccountGate::consentGiven())
        return;
    AccountGate::afterLoginNotice(AccountGate::qrLoginNotice(), this, bound([this] { authLogin(); }));
}

void LoginController::authLogin()
{
    // The callback given to the route refreshes what shows the user: it fires the locale event,
    // then updates the home page.
    RouteMap::goQrCodeLoginPage([] {
        platform::ignoreResult(EventBusUtils::global()->fire(LocaleChangeEvent::getInstance()),
                               "a closed bus means the program is closing: nothing left to redraw");
        // The registry may hold no home controller; the lookup then gives null and the update is
        // skipped.
        if (auto* home = platform::state::Registry::instance().findOrNull<HomeController>())
            home->updateUserInfo();
    });
}

void LoginController::emailAuthLogin() { RouteMap::goEmailLoginPage(); }
