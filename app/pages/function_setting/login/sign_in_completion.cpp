/*
 * Writes the signed-in user's profile into the account preferences and the settings, then lets the
 * home page read it again. The two calls are separate, so store has to come first for the refresh
 * to show the new user.
 */
#include "app/pages/function_setting/login/sign_in_completion.h"

#include "app/config/app_settings.h"
#include "app/pages/home/home_controller.h"
#include "app/utils/account_util.h"
#include "platform/state/registry.h"

platform::Status SignInCompletion::store(AppSettings& settings, const std::optional<WxAuthLoginEntity>& profile,
                                         qint64 loginStyle, const std::optional<QString>& email)
{
    const WxAuthLoginEntity values = profile.value_or(WxAuthLoginEntity{});
    platform::Status first = platform::Status::success();
    // The argument is evaluated before the call, so each write has already happened when its
    // status arrives here. If the user id and the avatar both fail, the user id's error is the one
    // returned.
    auto keep = [&first](platform::Status status) {
        if (first.ok() && !status.ok())
            first = std::move(status);
    };
    keep(AccountUtils::setLoginStyle(loginStyle));
    keep(AccountUtils::setUserNo(values.userNo.value_or(QStringLiteral(""))));
    keep(AccountUtils::setUserId(values.userId.value_or(QStringLiteral(""))));
    keep(settings.setTarroLevel(values.tarroAge.value_or(1)));
    if (email) {
        keep(AccountUtils::setOpenId(QStringLiteral("")));
        keep(AccountUtils::setUnionId(QString()));
    }
    keep(AccountUtils::setUsername(values.nickname.value_or(QStringLiteral(""))));
    keep(AccountUtils::setRegisterDate(values.registerDate.value_or(0)));
    keep(AccountUtils::setAvatar(values.avatar.value_or(QStringLiteral(""))));
    if (email)
        keep(AccountUtils::setLastLoginEmail(*email));
    return first;
}

void SignInCompletion::refreshUserViews()
{
    // Without a registered home controller there is nothing to refresh.
    if (auto* home = platform::state::Registry::instance().findOrNull<HomeController>())
        home->updateUserInfo();
}
