#pragma once
// The login choice page: the privacy consent and the two ways in. Both buttons first ask for the
// consent; the QR way also shows the login notice, then each replaces this page by its own page.
#include "app/pages/function_setting/login/account_page_controller.h"

struct LoginState {};

class LoginController : public AccountPageController {
    Q_OBJECT
public:
    using AccountPageController::AccountPageController;

    LoginState state;

    void onEmailLogin();
    void onScanLogin();

private:
    void authLogin();
    void emailAuthLogin();
};
