/*
 * Declares the registration widget: a page builder that leads to the controller, and the pointers
 * to the form's parts. The constructor has the form built before it returns, so the getters can be
 * used right after it. The class holds no typed text or visibility flags of its own; these stay in
 * the controller.
 */
#pragma once
// The registration page ("/EmailRegisterPage"): e-mail, verification code with its count-down
// button, password and confirmation with their eye buttons, "注册" and the privacy consent.
#include <QWidget>

struct AppContext;
class AccountFilledButton;
class EmailRegisterController;
class PasswordEyeButton;
class RvCountDownButton;
class RvPageBuilderBase;
class RvTextFiled;
class VnCheckBox;

class EmailRegisterPage : public QWidget {
    Q_OBJECT
public:
    explicit EmailRegisterPage(AppContext& context, QWidget* parent = nullptr);

    // Goes through _builder, which the constructor sets before its first use of this method.
    EmailRegisterController* controller() const;
    RvTextFiled* emailField() const { return _email; }
    RvTextFiled* codeField() const { return _code; }
    RvTextFiled* pwdField() const { return _pwd; }
    RvTextFiled* confirmField() const { return _confirm; }
    RvCountDownButton* codeButton() const { return _codeButton; }
    PasswordEyeButton* pwdEye() const { return _pwdEye; }
    PasswordEyeButton* confirmEye() const { return _confirmEye; }
    AccountFilledButton* registerButton() const { return _register; }
    VnCheckBox* consentBox() const { return _consent; }

private:
    // Creates the widgets on the first call, and refreshes the eye buttons and the consent box on
    // each call.
    QWidget* buildView(EmailRegisterController& controller);

    // Kept as the base type, so the source file has to cast it back to reach the typed controller.
    RvPageBuilderBase* _builder = nullptr;
    // Doubles as the built marker: while it is null, buildView constructs the form.
    QWidget* _view = nullptr;
    RvTextFiled* _email = nullptr;
    RvTextFiled* _code = nullptr;
    RvTextFiled* _pwd = nullptr;
    RvTextFiled* _confirm = nullptr;
    RvCountDownButton* _codeButton = nullptr;
    PasswordEyeButton* _pwdEye = nullptr;
    PasswordEyeButton* _confirmEye = nullptr;
    AccountFilledButton* _register = nullptr;
    VnCheckBox* _consent = nullptr;
};
