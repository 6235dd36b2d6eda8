#pragma once
// The base of the account screens' controllers. A server answer or a dialog choice reaches the
// controller only while its page is open: `bound` wraps a callback so that it does nothing once the
// controller is closed or gone, even when the answer arrives in the same turn as the close. The page
// listens to closeRequested and takes its own route off the navigator.
#include "app/pages/function_setting/login/entity/wx_auth_login_entity.h"
#include "lumenkit/page/rv_page_controller.h"

#include <QPointer>
#include <functional>
#include <optional>

class AppSettings;

class AccountPageController : public RvPageController {
    Q_OBJECT
public:
    using RvPageController::RvPageController;

    // A callback that runs `f` only while this controller is open.
    template <class F>
    auto bound(F f)
    {
        return [self = QPointer<AccountPageController>(this), f = std::move(f)](auto&&... args) {
            if (self && !self->isClosed())
                f(std::forward<decltype(args)>(args)...);
        };
    }

    // The privacy consent, one stored value shown by every page that asks for it; a change is
    // stored and the page rebuilds.
    bool isAgreePrivacy() const;
    void agreePrivacy(bool value);

Q_SIGNALS:
    void closeRequested();

protected:
    // Stores the signed-in profile, lets the views of the user follow and closes the page. A
    // profile that could not be stored is told to the user and the page stays open.
    void completeSignIn(AppSettings& settings, const std::optional<WxAuthLoginEntity>& profile, qint64 loginStyle,
                        const std::optional<QString>& email);
};
