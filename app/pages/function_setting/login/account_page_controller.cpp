/*
 * Carries out the steps shared by the account controllers: storing a sign-in or a consent,
 * reporting a failure, and signalling the page.
 */
#include "app/pages/function_setting/login/account_page_controller.h"

#include "app/pages/function_setting/login/sign_in_completion.h"
#include "app/utils/account_util.h"
#include "lumenkit/utils/toast_util.h"

void AccountPageController::completeSignIn(AppSettings& settings, const std::optional<WxAuthLoginEntity>& profile,
                                           qint64 loginStyle, const std::optional<QString>& email)
{
    const auto stored = SignInCompletion::store(settings, profile, loginStyle, email);
    // Runs before the result is checked, so the user views are refreshed after a failed store too.
    SignInCompletion::refreshUserViews();
    if (!stored.ok()) {
        RvToast::showError(QStringLiteral("登录信息保存失败：") + stored.error());
        return;
    }
    Q_EMIT closeRequested();
}

bool AccountPageController::isAgreePrivacy() const { return AccountUtils::isAgreePrivacy(); }

void AccountPageController::agreePrivacy(bool value)
{
    if (const auto stored = AccountUtils::setAgreePrivacy(value); !stored.ok())
        RvToast::showError(stored.error());
    // Also runs after a failure, so the page reads the consent again.
    update();
}
