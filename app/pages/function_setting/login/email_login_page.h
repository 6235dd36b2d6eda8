/*
 * Declares a widget that owns no login logic: it keeps a page builder, which gives access to the
 * controller, and pointers to the widgets that buildView creates. The getters expose those
 * widgets, and the constructor forces the build before it returns.
 */
#pragma once
// The e-mail login page ("/EmailLoginPage"): e-mail and password, "忘记密码?", "登录", the privacy
// consent, and "注册" in the head bar.
#include <QWidget>

struct AppContext;
class AccountFilledButton;
class EmailLoginController;
class RvPageBuilderBase;
class RvTextFiled;
class RvUnderlineButton;
class VnCheckBox;
class RvHeadButton;

class EmailLoginPage : public QWidget {
    Q_OBJECT
public:
    explicit EmailLoginPage(AppContext& context, QWidget* parent = nullptr);

    // Reached through the builder, so it must not be called before the constructor has set
    // _builder.
    EmailLoginController* controller() const;
    RvTextFiled* emailField() const { return _emailField; }
    RvTextFiled* pwdField() const { return _pwdField; }
    AccountFilledButton* loginButton() const { return _login; }
    RvUnderlineButton* forgetButton() const { return _forget; }
    RvHeadButton* registerButton() const { return _register; }
    VnCheckBox* consentBox() const { return _consent; }

private:
    QWidget* buildView(EmailLoginController& controller);

    // Held by its base type, which lets this header do without the builder template.
    RvPageBuilderBase* _builder = nullptr;
    // Null means the widgets are not built yet; buildView tests it to construct them once.
    QWidget* _view = nullptr;
    RvTextFiled* _emailField = nullptr;
    RvTextFiled* _pwdField = nullptr;
    AccountFilledButton* _login = nullptr;
    RvUnderlineButton* _forget = nullptr;
    RvHeadButton* _register = nullptr;
    VnCheckBox* _consent = nullptr;
};
