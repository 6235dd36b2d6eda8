#pragma once
// The pieces the account pages share: the logo with the product name and slogan, the wide filled
// button, the privacy consent row with its link, and a form row of icon, field, trailing control
// and thin divider.
#include <QAbstractButton>
#include <QColor>
#include <functional>

class AccountPageController;
class QLineEdit;
class QVBoxLayout;
class RvCountDownButton;
class RvTextEditingController;
class RvTextFiled;
class VnCheckBox;

// A filled, rounded button with white text and an optional white icon before it. A real button:
// it takes the focus and answers Space and Enter.
class AccountFilledButton : public QAbstractButton {
    Q_OBJECT
public:
    AccountFilledButton(const QString& text, const QColor& fill, const QString& iconPath = QString(),
                        QWidget* parent = nullptr);

    QColor fill() const { return _fill; }
    QSize sizeHint() const override { return {300, 44}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor _fill;
    QString _iconPath;
};

// The eye after a password field: open while the password is shown (checked), crossed out while it
// is hidden. The screen decides: a click only reports, and the screen sets the new state.
class PasswordEyeButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PasswordEyeButton(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {32, 32}; }
    // Shows the state and the password field's echo mode that goes with it.
    void showPassword(bool shown, QLineEdit* field);

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {}
};

class AccountWidgets {
public:
    static inline const QString kLogo = QStringLiteral("assets/images/svg/logo.svg");
    static inline const QString kSlogan = QStringLiteral("您贴心的写作管家");
    static inline const QString kPrivacyLink = QStringLiteral("《Pennova隐私政策》");

    // Logo (60 in a window wider than tall, else 80) on a white rounded square, "Pennova" and the
    // slogan, centred.
    static QWidget* logoHeader(bool wide);
    // The consent check box, "已阅读并同意" and the privacy link, centred. The box shows the
    // controller's consent; a click stores the new one.
    static QWidget* consentRow(AccountPageController& controller, VnCheckBox** box);
    // The page body of the login forms: the logo header, the content centred below it, and the
    // bottom row (the consent) at the foot.
    static QWidget* formBody(QWidget* parentPage, QWidget* content, QWidget* bottom);
    // A column of the given width for form rows; its layout is returned through `column`.
    static QWidget* formColumn(int width, QVBoxLayout** column);
    // The filled button in the theme's accent colour.
    static AccountFilledButton* accentButton(const QString& text);
    // "获取验证码": the 30 s count-down starts before `send` runs, so it counts after a refused
    // request too.
    static RvCountDownButton* codeButton(std::function<void()> send);
    // A single-line field on the form's controller with the hint, obscured for passwords.
    static RvTextFiled* textField(RvTextEditingController* controller, const QString& hint, bool obscure = false);
    // Icon, the field (stretching), an optional trailing control, and a thin divider below.
    static QWidget* inputRow(const QString& iconPath, RvTextFiled* field, QWidget* trailing = nullptr);
    // Opens the privacy policy in the browser.
    static void openPrivacyPolicy();
    // Takes the page's own route off the root navigator, with any route above it (a page pushed
    // over it while its request ran); nothing when the page is not on it.
    static void closeRoute(QWidget* page);
    // The page closes its route, on the next turn, when its controller asks.
    static void closeOnRequest(QWidget* page, AccountPageController* controller);
    // Whether the window that holds `widget` is wider than tall.
    static bool isWide(const QWidget* widget);
};
