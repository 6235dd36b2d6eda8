#pragma once
// The password reset page ("/ResetPwdPage"): e-mail, verification code with its count-down button
// and the new password with its eye button on one panel, then "重置".
#include <QWidget>

class AccountFilledButton;
class PasswordEyeButton;
class ResetPwdController;
class RvCountDownButton;
class RvPageBuilderBase;
class RvTextFiled;

class ResetPwdPage : public QWidget {
    Q_OBJECT
public:
    explicit ResetPwdPage(QWidget* parent = nullptr);

    ResetPwdController* controller() const;
    RvTextFiled* emailField() const { return _email; }
    RvTextFiled* codeField() const { return _code; }
    RvTextFiled* pwdField() const { return _pwd; }
    RvCountDownButton* codeButton() const { return _codeButton; }
    PasswordEyeButton* pwdEye() const { return _pwdEye; }
    AccountFilledButton* resetButton() const { return _reset; }

private:
    QWidget* buildView(ResetPwdController& controller);

    RvPageBuilderBase* _builder = nullptr;
    QWidget* _view = nullptr;
    RvTextFiled* _email = nullptr;
    RvTextFiled* _code = nullptr;
    RvTextFiled* _pwd = nullptr;
    RvCountDownButton* _codeButton = nullptr;
    PasswordEyeButton* _pwdEye = nullptr;
    AccountFilledButton* _reset = nullptr;
};
