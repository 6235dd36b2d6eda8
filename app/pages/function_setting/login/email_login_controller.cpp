/*
 * Fills the address from the last login, then turns a submit into one login request. Submitting
 * passes a chain of checks that stops at the first failure, then waits for the login notice; its
 * continuation digests the password, sends it with the address, and hands a successful answer's
 * profile to completeSignIn. Callbacks go through bound, and both text controllers are created
 * with this object as parent.
 */
#include "app/pages/function_setting/login/email_login_controller.h"

#include "app/network/api/user_api.h"
#include "app/pages/function_setting/login/account_form_rules.h"
#include "app/pages/function_setting/login/account_gate.h"
#include "app/pages/function_setting/login/sign_in_completion.h"
#include "app/utils/account_util.h"
#include "lumenkit/utils/text_filed_utils.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"

EmailLoginController::EmailLoginController(AppSettings& settings, QObject* parent)
    : AccountPageController(parent), _settings(settings), _email(new RvTextEditingController(QString(), this)),
      _pwd(new RvTextEditingController(QString(), this))
{
}

void EmailLoginController::onInit()
{
    const QString last = AccountUtils::getLastLoginEmail();
    if (!last.isEmpty())
        TextFiledUtil::setValue(_email, last);
}

void EmailLoginController::onReady()
{
    // The field has text here when onInit found a remembered address; the page answers the signal
    // by focusing its password field.
    if (!_email->text().isEmpty())
        Q_EMIT passwordFocusRequested();
}

void EmailLoginController::onClose()
{
    AccountPageController::onClose();
    _email->clear();
    _pwd->clear();
}

void EmailLoginController::onEmailLogin()
{
    if (!AccountGate::consentGiven())
        return;
    // This copy is the address that is checked, sent and later given to completeSignIn, so the
    // three cannot differ even if the field changes while the notice is open.
    const QString email = _email->text();
    if (email.isEmpty()) {
        RvToast::showNormal(QStringLiteral("请输入登录邮箱"));
        return;
    }
    // Runs after the empty check, so a blank field gets its own message instead of the format one.
    if (!AccountFormRules::isEmailAddress(email)) {
        RvToast::showNormal(QStringLiteral("邮箱格式不正确"));
        return;
    }
    if (_pwd->text().isEmpty()) {
        RvToast::showNormal(QStringLiteral("请输入登录密码"));
        return;
    }
    // The password is read when the request leaves, so no copy of it waits in the dialog.
    AccountGate::afterLoginNotice(AccountGate::emailLoginNotice(), this,
                                  bound([this, email] { emailAuthLogin(email, _pwd->text()); }));
}

void EmailLoginController::emailAuthLogin(const QString& email, const QString& pwd)
{
    UserApi::emailLogin(email, AccountFormRules::passwordDigest(pwd), this,
                        bound([this, email](const ApiResponse<WxAuthLoginEntity>& answer) {
                            // A failed answer changes nothing here, so the typed fields stay as
                            // they are for another try.
                            if (answer.isSuccess())
                                completeSignIn(_settings, answer.data, SignInCompletion::kEmailStyle, email);
                        }));
}
