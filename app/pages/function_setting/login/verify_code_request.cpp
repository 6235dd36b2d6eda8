/*
 * Checks the address locally and shows a toast for a bad one; otherwise it asks the server for a
 * code and reports success.
 */
#include "app/pages/function_setting/login/verify_code_request.h"

#include "app/network/api/user_api.h"
#include "app/pages/function_setting/login/account_form_rules.h"
#include "app/pages/function_setting/login/account_page_controller.h"
#include "lumenkit/utils/toast_util.h"

void VerifyCodeRequest::send(const QString& email, AccountPageController& controller)
{
    // Tested before the format, so that an empty field gets its own message.
    if (email.isEmpty()) {
        RvToast::showNormal(QStringLiteral("请输入邮箱"));
        return;
    }
    if (!AccountFormRules::isEmailAddress(email)) {
        RvToast::showNormal(QStringLiteral("邮箱格式不正确"));
        return;
    }
    UserApi::sendVerifyCode(email, &controller, controller.bound([](const ApiResponse<QJsonValue>& answer) {
        // A refused request shows nothing from here.
        if (answer.isSuccess())
            RvToast::showSuccess(answer.msg.value_or(QString()));
    }));
}
