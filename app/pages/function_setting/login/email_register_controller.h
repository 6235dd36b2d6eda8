#pragma once
// Registration by e-mail: the verification-code request and the registration with the checks in
// order. A new account is registered under a masked nickname, never under the address, and signs
// in at once. The fields are emptied when the page closes.
#include "app/pages/function_setting/login/account_page_controller.h"

class AppSettings;
class RvTextEditingController;

struct EmailRegisterState {
    bool showPwd = false;
    bool showConfirmPwd = false;
};

class EmailRegisterController : public AccountPageController {
    Q_OBJECT
public:
    explicit EmailRegisterController(AppSettings& settings, QObject* parent = nullptr);

    EmailRegisterState state;

    RvTextEditingController* emailController() const { return _email; }
    RvTextEditingController* pwdController() const { return _pwd; }
    RvTextEditingController* confirmController() const { return _confirm; }
    RvTextEditingController* codeController() const { return _code; }

    void toggleShowPwd();
    void toggleShowConfirmPwd();
    // The code button's tap, after its count-down started.
    void sendEmail();
    void registerUser();

protected:
    void onClose() override;

private:
    AppSettings& _settings;
    RvTextEditingController* _email;
    RvTextEditingController* _pwd;
    RvTextEditingController* _confirm;
    RvTextEditingController* _code;
};
