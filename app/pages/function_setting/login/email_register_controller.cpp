/*
 * Registers an account by e-mail and signs it in from the same answer. The page's code button
 * leads to sendEmail, which passes the typed address on to the code request; the register button
 * leads to registerUser, which checks the fields, sends the password's digest with the code, and
 * gives the returned profile to completeSignIn. Both actions ask for the consent first. The two
 * visibility toggles touch only the state and then call update.
 */
#include "app/pages/function_setting/login/email_register_controller.h"

#include "app/network/api/user_api.h"
#include "app/pages/function_setting/login/account_form_rules.h"
#include "app/pages/function_setting/login/account_gate.h"
#include "app/pages/function_setting/login/sign_in_completion.h"
#include "app/pages/function_setting/login/verify_code_request.h"
#include "app/utils/account_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"

EmailRegisterController::EmailRegisterController(AppSettings& settings, QObject* parent)
    : AccountPageController(parent), _settings(settings), _email(new RvTextEditingController(QString(), this)),
      _pwd(new RvTextEditingController(QString(), this)), _confirm(new RvTextEditingController(QString(), this)),
      _code(new RvTextEditingController(QString(), this))
{
}

void EmailRegisterController::onClose()
{
    AccountPageController::onClose();
    for (auto* field : {_email, _pwd, _confirm, _code})
        field->clear();
}

void EmailRegisterController::toggleShowPwd()
{
    // The flag alone changes nothing on screen; the page's buildView applies it to the field, so
    // update must follow the change.
    state.showPwd = !state.showPwd;
    update();
}

void EmailRegisterController::toggleShowConfirmPwd()
{
    state.showConfirmPwd = !state.showConfirmPwd;
    update();
}

void EmailRegisterController::sendEmail()
{
    if (!AccountGate::consentGiven())
        return;
    VerifyCodeRequest::send(_email->text(), *this);
}

void EmailRegisterController::registerUser()
{
    if (!AccountGate::consentGiven())
        return;
    // The values are read once here, so the checks, the request and the callback work on the same
    // text.
    const QString email = _email->text();
    const QString pwd = _pwd->text();
    const QString confirm = _confirm->text();
    const QString code = _code->text();
    // The lambda returns void, which lets each check below show its message and leave in a single
    // return statement.
    const auto fail = [](const QString& message) { RvToast::showNormal(message); };
    if (email.isEmpty())
        return fail(QStringLiteral("请输入邮箱"));
    if (pwd.isEmpty())
        return fail(QStringLiteral("请输入密码"));
    if (confirm.isEmpty())
        return fail(QStringLiteral("请再次输入密码"));
    // Compared after both empty checks, so a blank confirmation asks for input instead of
    // reporting a mismatch.
    if (pwd != confirm)
        return fail(QStringLiteral("两次输入的密码不一致"));
    if (code.isEmpty())
        return fail(QStringLiteral("请输入验证码"));
    // The server gets the digest, not the typed password; the confirmation was needed for the
    // comparison above and is not sent.
    UserApi::registerUser(email, AccountFormRules::passwordDigest(pwd), code, AccountFormRules::maskedNickname(email),
                          this, bound([this, email](const ApiResponse<EmailLoginEntity>& answer) {
                              if (!answer.isSuccess())
                                  return;
                              // completeSignIn is given an optional of the base profile. The cast
                              // copies the base part, and nothing is lost because EmailLoginEntity
                              // adds no fields. A successful answer without data passes an empty
                              // optional on.
                              std::optional<WxAuthLoginEntity> profile;
                              if (answer.data)
                                  profile = static_cast<const WxAuthLoginEntity&>(*answer.data);
                              completeSignIn(_settings, profile, SignInCompletion::kEmailStyle, email);
                          }));
}
