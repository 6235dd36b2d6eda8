/*
 * Declares the widget for choosing a login way, with its two buttons and consent box reachable
 * through getters once the constructor has built them.
 */
#pragma once
// The login choice page ("/Login"): logo, "邮箱登录", "APP扫码登录" and the privacy consent.
#include <QWidget>

class AccountFilledButton;
class LoginController;
class RvPageBuilderBase;
class VnCheckBox;

class LoginPage : public QWidget {
    Q_OBJECT
public:
    explicit LoginPage(QWidget* parent = nullptr);

    // Valid once the constructor has stored the builder that holds the controller.
    LoginController* controller() const;
    AccountFilledButton* emailButton() const { return _email; }
    AccountFilledButton* scanButton() const { return _scan; }
    VnCheckBox* consentBox() const { return _consent; }

private:
    QWidget* buildView(LoginController& controller);

    RvPageBuilderBase* _builder = nullptr;
    // Null until the first buildView, which uses it to build once.
    QWidget* _view = nullptr;
    AccountFilledButton* _email = nullptr;
    AccountFilledButton* _scan = nullptr;
    VnCheckBox* _consent = nullptr;
};
