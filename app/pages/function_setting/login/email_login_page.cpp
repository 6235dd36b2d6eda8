/*
 * Builds the e-mail login form and wires it to its controller. The constructor creates the
 * controller inside a page builder, connects to its requests and then forces the first build,
 * which calls buildView. The widgets are made once and kept in members; later calls just refresh
 * the consent box. Text lives in the controller's text controllers, so a button click or a submit
 * carries no data, just a call to onEmailLogin.
 */
#include "app/pages/function_setting/login/email_login_page.h"

#include "app/config/app_context.h"
#include "app/pages/function_setting/login/account_widgets.h"
#include "app/pages/function_setting/login/email_login_controller.h"
#include "app/router/route_map.h"
#include "app/widgets/vn_check_box.h"
#include "app/widgets/vn_scaffold.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/appbar/rv_head_button.h"
#include "lumenkit/widgets/button/rv_underline_button.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

EmailLoginPage::EmailLoginPage(AppContext& context, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("emailLoginPage"));
    _builder = RvPageBuilder<EmailLoginController>::fill(this, new EmailLoginController(context.settings), true,
                                                         [this](EmailLoginController& c) { return buildView(c); });
    AccountWidgets::closeOnRequest(this, controller());
    // Connected before ensureBuilt, so a focus request sent while the page is being built would
    // still arrive.
    connect(controller(), &EmailLoginController::passwordFocusRequested, this, [this] {
        // The field pointer stays null until buildView has run, so a request that comes earlier is
        // dropped.
        if (_pwdField)
            _pwdField->lineEdit()->setFocus(Qt::OtherFocusReason);
    });
    _builder->ensureBuilt();
}

EmailLoginController* EmailLoginPage::controller() const
{
    // The member has the base type, so this downcast is unchecked. It holds because the
    // constructor stores a builder made for exactly this controller type; change both together.
    return static_cast<RvPageBuilder<EmailLoginController>*>(_builder)->controller();
}

QWidget* EmailLoginPage::buildView(EmailLoginController& controller)
{
    // A repeated call skips construction, which keeps the typed text, the focus and the pointers
    // handed out by the getters.
    if (!_view) {
        // The lambdas below capture this guarded pointer, which turns null when the controller is
        // destroyed, so a late click does nothing.
        QPointer<EmailLoginController> c(&controller);
        RvHeadBarOptions head;
        head.titleText = QStringLiteral("登录");
        _register = new RvHeadButton(RvHeadButtonType::text, new QLabel(QStringLiteral("注册")),
                                     [] { RouteMap::goEmailRegisterPage(); });
        head.actions = QList<QWidget*>{_register};

        QVBoxLayout* column = nullptr;
        auto* form = AccountWidgets::formColumn(420, &column);
        _emailField = AccountWidgets::textField(controller.emailController(), QStringLiteral("请输入您的邮箱"));
        _emailField->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
        // The password field is set up through options because it needs a submit handler, which
        // gives the keyboard the same path as the login button.
        RvTextFiledOptions pwd;
        pwd.controller = controller.pwdController();
        pwd.hintText = QStringLiteral("请输入您的密码");
        pwd.obscureText = true;
        pwd.onSubmitted = [c](const QString&) {
            if (c)
                c->onEmailLogin();
        };
        _pwdField = new RvTextFiled(pwd);
        column->addWidget(AccountWidgets::inputRow(QStringLiteral("assets/images/svg/ic_svg_email.svg"), _emailField));
        column->addWidget(AccountWidgets::inputRow(QStringLiteral("assets/images/svg/ic_svg_lock.svg"), _pwdField));
        // QColor ignores the top byte of this value, so 0xFF3A559B gives red 0x3A, green 0x55 and
        // blue 0x9B, fully opaque.
        _forget = new RvUnderlineButton(QStringLiteral("忘记密码?"), [] { RouteMap::goResetPwdPage(); },
                                        QColor(0xFF3A559B), 14);
        column->addWidget(_forget, 0, Qt::AlignRight);
        column->addSpacing(8);
        _login = AccountWidgets::accentButton(QStringLiteral("登录"));
        connect(_login, &QAbstractButton::clicked, this, [c] {
            if (c)
                c->onEmailLogin();
        });
        column->addWidget(_login);

        VnScaffoldOptions options;
        options.headBar = new RvHeadBar(head);
        // consentRow receives the address of _consent to fill it in; the refresh at the end of
        // this method dereferences that pointer.
        options.body = AccountWidgets::formBody(this, form, AccountWidgets::consentRow(controller, &_consent));
        _view = new VnScaffold(options);
        // Qt requires both widgets of a tab pair to be in the same window, so the order is set
        // after the scaffold has taken the form.
        setTabOrder(_emailField->lineEdit(), _pwdField->lineEdit());
        setTabOrder(_pwdField->lineEdit(), _login);
    }
    // Outside the construction block, so the box follows the controller's consent value on
    // repeated calls too.
    _consent->setValue(controller.isAgreePrivacy());
    return _view;
}
