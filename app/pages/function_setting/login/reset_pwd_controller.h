#pragma once
// Password reset: the verification-code request and the reset with its checks. A reset stores
// nothing and signs nobody in; on success the page closes. The fields are emptied when it closes.
#include "app/pages/function_setting/login/account_page_controller.h"

class RvTextEditingController;

struct ResetPwdState {
    bool showPwd = false;
};

class ResetPwdController : public AccountPageController {
    Q_OBJECT
public:
    explicit ResetPwdController(QObject* parent = nullptr);

    ResetPwdState state;

    RvTextEditingController* emailController() const { return _email; }
    RvTextEditingController* pwdController() const { return _pwd; }
    RvTextEditingController* codeController() const { return _code; }

    void toggleShowPwd();
    void sendEmail();
    void resetPwd();

protected:
    void onReady() override;
    void onClose() override;

private:
    RvTextEditingController* _email;
    RvTextEditingController* _pwd;
    RvTextEditingController* _code;
};
