/*
 * Builds the registration form and keeps it in step with its controller. The constructor creates
 * the controller in a page builder, hooks up the close request and forces the first build.
 * buildView makes the widgets on its first call and, on this and later calls, copies the two
 * visibility flags and the consent from the controller to the screen. Clicks go the other way:
 * they call the controller, which changes its state and asks for an update.
 */
#include "app/pages/function_setting/login/email_register_page.h"

#include "app/config/app_context.h"
#include "app/pages/function_setting/login/account_widgets.h"
#include "app/pages/function_setting/login/email_register_controller.h"
#include "app/widgets/vn_check_box.h"
#include "app/widgets/vn_scaffold.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/button/rv_count_down_button.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

EmailRegisterPage::EmailRegisterPage(AppContext& context, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("emailRegisterPage"));
    _builder = RvPageBuilder<EmailRegisterController>::fill(this, new EmailRegisterController(context.settings), true,
                                                            [this](EmailRegisterController& c) { return buildView(c); });
    // Hooked up before the build is forced, so a close request sent during it would not be missed.
    AccountWidgets::closeOnRequest(this, controller());
    _builder->ensureBuilt();
}

EmailRegisterController* EmailRegisterPage::controller() const
{
    // An unchecked downcast that relies on the constructor storing a builder for this same
    // controller type.
    return static_cast<RvPageBuilder<EmailRegisterController>*>(_builder)->controller();
}

QWidget* EmailRegisterPage::buildView(EmailRegisterController& controller)
{
    // Construction happens once; building again would replace the fields the user is typing in and
    // leave the getters' callers with old pointers.
    if (!_view) {
        // A guarded pointer for the button lambdas: it becomes null with the controller's
        // destruction, and the click is then ignored.
        QPointer<EmailRegisterController> c(&controller);
        RvHeadBarOptions head;
        head.titleText = QStringLiteral("注册");
        QVBoxLayout* column = nullptr;
        auto* form = AccountWidgets::formColumn(420, &column);
        _email = AccountWidgets::textField(controller.emailController(), QStringLiteral("请输入您的邮箱"));
        _email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
        _code = AccountWidgets::textField(controller.codeController(), QStringLiteral("请输入您的验证码"));
        _pwd = AccountWidgets::textField(controller.pwdController(), QStringLiteral("请输入您的密码"), true);
        _confirm = AccountWidgets::textField(controller.confirmController(), QStringLiteral("请确认您的密码"), true);
        // The button's action takes no address; sendEmail reads the e-mail field's text controller
        // at that moment.
        _codeButton = AccountWidgets::codeButton([c] {
            if (c)
                c->sendEmail();
        });
        // The eye buttons do not switch the fields themselves. A click flips the controller's
        // flag, and the refresh below then updates button and field together, so the two cannot
        // disagree.
        _pwdEye = new PasswordEyeButton;
        _confirmEye = new PasswordEyeButton;
        connect(_pwdEye, &QAbstractButton::clicked, this, [c] {
            if (c)
                c->toggleShowPwd();
        });
        connect(_confirmEye, &QAbstractButton::clicked, this, [c] {
            if (c)
                c->toggleShowConfirmPwd();
        });
        const QString lock = QStringLiteral("assets/images/svg/ic_svg_lock.svg");
        column->addWidget(AccountWidgets::inputRow(QStringLiteral("assets/images/svg/ic_svg_email.svg"), _email));
        // The third argument puts the code button into the same row as its field, as the eye
        // buttons are for the passwords.
        column->addWidget(
            AccountWidgets::inputRow(QStringLiteral("assets/images/svg/ic_svg_verify_code.svg"), _code, _codeButton));
        column->addWidget(AccountWidgets::inputRow(lock, _pwd, _pwdEye));
        column->addWidget(AccountWidgets::inputRow(lock, _confirm, _confirmEye));
        column->addSpacing(12);
        _register = AccountWidgets::accentButton(QStringLiteral("注册"));
        connect(_register, &QAbstractButton::clicked, this, [c] {
            if (c)
                c->registerUser();
        });
        column->addWidget(_register);

        VnScaffoldOptions options;
        options.headBar = new RvHeadBar(head);
        // consentRow fills _consent through the pointer it is given, which must happen before the
        // refresh below uses it.
        options.body = AccountWidgets::formBody(this, form, AccountWidgets::consentRow(controller, &_consent));
        _view = new VnScaffold(options);
        // The pairs form one chain in the order of the rows: e-mail, code, password, confirmation,
        // register button. They are set after the scaffold is assembled, because Qt needs both
        // widgets of a pair in the same window.
        setTabOrder(_email->lineEdit(), _code->lineEdit());
        setTabOrder(_code->lineEdit(), _pwd->lineEdit());
        setTabOrder(_pwd->lineEdit(), _confirm->lineEdit());
        setTabOrder(_confirm->lineEdit(), _register);
    }
    // Both flags start as false. After one toggleShowPwd the next call passes true for the
    // password and still false for the confirmation, as each field has its own flag.
    _pwdEye->showPassword(controller.state.showPwd, _pwd->lineEdit());
    _confirmEye->showPassword(controller.state.showConfirmPwd, _confirm->lineEdit());
    _consent->setValue(controller.isAgreePrivacy());
    return _view;
}
