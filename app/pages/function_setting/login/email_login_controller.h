#pragma once
// The e-mail login: the fields' checks in order (consent, e-mail, address rule, password), the
// login notice, then one request with the password's digest. The fields are emptied when the page
// closes, so no typed password outlives it.
#include "app/pages/function_setting/login/account_page_controller.h"

class AppSettings;
class RvTextEditingController;

struct EmailLoginState {};

class EmailLoginController : public AccountPageController {
    Q_OBJECT
public:
    explicit EmailLoginController(AppSettings& settings, QObject* parent = nullptr);

    EmailLoginState state;

    RvTextEditingController* emailController() const { return _email; }
    RvTextEditingController* pwdController() const { return _pwd; }

    void onEmailLogin();

Q_SIGNALS:
    // The password field should take the keyboard focus (the e-mail is already there).
    void passwordFocusRequested();

protected:
    void onInit() override;
    void onReady() override;
    void onClose() override;

private:
    void emailAuthLogin(const QString& email, const QString& pwd);

    AppSettings& _settings;
    RvTextEditingController* _email;
    RvTextEditingController* _pwd;
};
