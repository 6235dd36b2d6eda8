/*
 * Builds the reset form once and binds it to its controller. The builder calls buildView on each
 * rebuild: the first call creates the widgets, later ones only bring the password's visibility in
 * line with the state. Presses go to the controller, which answers through an update or through
 * its request to close the page.
 */
#include "app/pages/function_setting/login/reset_pwd_page.h"

#include "app/pages/function_setting/login/account_widgets.h"
#include "app/pages/function_setting/login/reset_pwd_controller.h"
#include "app/utils/theme_utils.h"
#include "app/widgets/vn_scaffold.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/button/rv_count_down_button.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"

#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace reset_pwd_page_detail {

// The white panel of the fields (transparent in dark mode).
class ResetPwdPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // In dark mode nothing is painted, so whatever lies behind the panel shows through.
    void paintEvent(QPaintEvent*) override
    {
        if (ThemeUtils::isDarkMode())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(box, Qt::white);
    }
};

} // namespace reset_pwd_page_detail

using namespace reset_pwd_page_detail;

ResetPwdPage::ResetPwdPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("resetPwdPage"));
    _builder = RvPageBuilder<ResetPwdController>::fill(this, new ResetPwdController, true,
                                                       [this](ResetPwdController& c) { return buildView(c); });
    // Must follow the assignment of _builder, because controller() reads it, and comes before the
    // first build.
    AccountWidgets::closeOnRequest(this, controller());
    _builder->ensureBuilt();
}

ResetPwdController* ResetPwdPage::controller() const
{
    // The cast holds because the constructor stores exactly this builder type; the header can then
    // do with a forward declaration of the base.
    return static_cast<RvPageBuilder<ResetPwdController>*>(_builder)->controller();
}

QWidget* ResetPwdPage::buildView(ResetPwdController& controller)
{
    // Built a single time, so a rebuild leaves typed text, focus and a running count-down
    // untouched.
    if (!_view) {
        // The button callbacks hold this guarded pointer; it turns null once the controller is
        // deleted, and a late press then does nothing.
        QPointer<ResetPwdController> c(&controller);
        RvHeadBarOptions head;
        head.titleText = QStringLiteral("重置密码");
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 24, 0, 0);
        column->setSpacing(24);

        auto* panel = new ResetPwdPanel;
        // With side margins of 20 the rows get 460 - 20 - 20 = 420, the same width as the button
        // below.
        panel->setFixedWidth(460);
        auto* panelColumn = new QVBoxLayout(panel);
        panelColumn->setContentsMargins(20, 12, 20, 16);
        panelColumn->setSpacing(12);
        _email = AccountWidgets::textField(controller.emailController(), QStringLiteral("请输入您的邮箱"));
        // This only guides the input method; the address is checked when a code is requested.
        _email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
        _code = AccountWidgets::textField(controller.codeController(), QStringLiteral("请输入您的验证码"));
        _pwd = AccountWidgets::textField(controller.pwdController(), QStringLiteral("请输入您的密码"), true);
        // The count-down starts before the checks, so it runs its 30 s also after a refused request.
        _codeButton = AccountWidgets::codeButton([c] {
            if (c)
                c->sendEmail();
        });
        _pwdEye = new PasswordEyeButton;
        connect(_pwdEye, &QAbstractButton::clicked, this, [c] {
            if (c)
                c->toggleShowPwd();
        });
        panelColumn->addWidget(AccountWidgets::inputRow(QStringLiteral("assets/images/svg/ic_svg_email.svg"), _email));
        panelColumn->addWidget(
            AccountWidgets::inputRow(QStringLiteral("assets/images/svg/ic_svg_verify_code.svg"), _code, _codeButton));
        panelColumn->addWidget(AccountWidgets::inputRow(QStringLiteral("assets/images/svg/ic_svg_lock.svg"), _pwd, _pwdEye));
        column->addWidget(panel, 0, Qt::AlignHCenter);

        _reset = AccountWidgets::accentButton(QStringLiteral("重置"));
        _reset->setFixedWidth(420);
        connect(_reset, &QAbstractButton::clicked, this, [c] {
            if (c)
                c->resetPwd();
        });
        column->addWidget(_reset, 0, Qt::AlignHCenter);
        column->addStretch(1);

        VnScaffoldOptions options;
        options.headBar = new RvHeadBar(head);
        options.body = body;
        _view = new VnScaffold(options);
        // Both widgets of a pair must be in the same window, so the order is set after everything
        // has been placed. Tab then leads from e-mail to code to password to the reset button.
        setTabOrder(_email->lineEdit(), _code->lineEdit());
        setTabOrder(_code->lineEdit(), _pwd->lineEdit());
        setTabOrder(_pwd->lineEdit(), _reset);
    }
    // Outside the block above on purpose: toggleShowPwd causes another build, and this line is
    // what makes the new state visible.
    _pwdEye->showPassword(controller.state.showPwd, _pwd->lineEdit());
    return _view;
}
