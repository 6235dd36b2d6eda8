/*
 * Keeps the three text fields of the reset form and turns the page's presses into requests. The
 * address is prefilled from the last login, sendEmail hands it to the shared code request, and
 * resetPwd tests the fields itself before it calls the server. A successful answer ends in
 * closeRequested, which the page listens to.
 */
#include "app/pages/function_setting/login/reset_pwd_controller.h"

#include "app/network/api/user_api.h"
#include "app/pages/function_setting/login/account_form_rules.h"
#include "app/pages/function_setting/login/verify_code_request.h"
#include "app/utils/account_util.h"
#include "lumenkit/utils/text_filed_utils.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"

// The fields are children of this controller and are deleted with it.
ResetPwdController::ResetPwdController(QObject* parent)
    : AccountPageController(parent), _email(new RvTextEditingController(QString(), this)),
      _pwd(new RvTextEditingController(QString(), this)), _code(new RvTextEditingController(QString(), this))
{
}

void ResetPwdController::onReady()
{
    const QString last = AccountUtils::getLastLoginEmail();
    if (!last.isEmpty())
        TextFiledUtil::setValue(_email, last);
}

void ResetPwdController::onClose()
{
    AccountPageController::onClose();
    for (auto* field : {_email, _pwd, _code})
        field->clear();
}

void ResetPwdController::toggleShowPwd()
{
    // The update makes the page build again, and that pass shows or hides the password.
    state.showPwd = !state.showPwd;
    update();
}

void ResetPwdController::sendEmail() { VerifyCodeRequest::send(_email->text(), *this); }

void ResetPwdController::resetPwd()
{
    const QString email = _email->text();
    const QString pwd = _pwd->text();
    const QString code = _code->text();
    const auto fail = [](const QString& message) { RvToast::showNormal(message); };
    // Checks run from e-mail to password to code and stop at the first empty field, so one press
    // gives at most one toast.
    if (email.isEmpty())
        return fail(QStringLiteral("请输入邮箱"));
    if (pwd.isEmpty())
        return fail(QStringLiteral("请输入密码"));
    if (code.isEmpty())
        return fail(QStringLiteral("请输入验证码"));
    // The digest of the password is handed over, not the typed text.
    UserApi::resetPwd(email, AccountFormRules::passwordDigest(pwd), code, this,
                      bound([this](const ApiResponse<EmailLoginEntity>& answer) {
                          // After a refused reset the page stays open with its input kept.
                          if (!answer.isSuccess())
                              return;
                          RvToast::showSuccess(answer.msg.value_or(QString()));
                          Q_EMIT closeRequested();
                      }));
}
