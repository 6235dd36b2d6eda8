/*
 * Builds the page that offers the two ways to log in. The constructor creates the controller in a
 * page builder and forces the first build; buildView makes the two buttons and the consent row
 * once, and refreshes the consent box on each call. A click only calls the controller, which
 * decides whether to go on.
 */
#include "app/pages/function_setting/login/login_page.h"

#include "app/pages/function_setting/login/account_widgets.h"
#include "app/pages/function_setting/login/login_controller.h"
#include "app/widgets/vn_check_box.h"
#include "app/widgets/vn_scaffold.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"

#include <QPointer>
#include <QVBoxLayout>

LoginPage::LoginPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("loginPage"));
    // This controller is created without the app settings, as it opens other pages and does not
    // complete a sign-in itself.
    _builder = RvPageBuilder<LoginController>::fill(this, new LoginController, true,
                                                    [this](LoginController& c) { return buildView(c); });
    _builder->ensureBuilt();
}

LoginController* LoginPage::controller() const
{
    // The cast is unchecked and matches the builder type that the constructor stores.
    return static_cast<RvPageBuilder<LoginController>*>(_builder)->controller();
}

QWidget* LoginPage::buildView(LoginController& controller)
{
    // Later calls skip this block, so the buttons and their connections exist once; connecting
    // again would make one click act twice.
    if (!_view) {
        // Becomes null when the controller is destroyed, which the click lambdas test before
        // calling it.
        QPointer<LoginController> c(&controller);
        RvHeadBarOptions head;
        head.titleText = QStringLiteral("登录");
        // Read once during construction, so the spacing chosen here stays for the life of the
        // view. A wide page gets a top margin of 12 and gaps of 16, another one 30 and 24.
        const bool wide = AccountWidgets::isWide(this);
        QVBoxLayout* column = nullptr;
        auto* buttons = AccountWidgets::formColumn(360, &column);
        column->setContentsMargins(24, wide ? 12 : 30, 24, 0);
        column->setSpacing(wide ? 16 : 24);
        // The top byte of the colour is ignored by QColor, so 0xFFF19D43 is an opaque colour with
        // red 0xF1, green 0x9D and blue 0x43.
        _email = new AccountFilledButton(QStringLiteral("邮箱登录"), QColor(0xFFF19D43),
                                         QStringLiteral("assets/images/svg/ic_svg_email.svg"));
        _scan = new AccountFilledButton(QStringLiteral("APP扫码登录"), QColor(0xFF5DC971),
                                        QStringLiteral("assets/images/svg/ic_svg_qr_code.svg"));
        connect(_email, &QAbstractButton::clicked, this, [c] {
            if (c)
                c->onEmailLogin();
        });
        connect(_scan, &QAbstractButton::clicked, this, [c] {
            if (c)
                c->onScanLogin();
        });
        column->addWidget(_email);
        column->addWidget(_scan);
        VnScaffoldOptions options;
        options.headBar = new RvHeadBar(head);
        options.body = AccountWidgets::formBody(this, buttons, AccountWidgets::consentRow(controller, &_consent));
        _view = new VnScaffold(options);
        // Set after the scaffold holds both buttons, as Qt wants the two widgets in one window.
        setTabOrder(_email, _scan);
    }
    // Uses the box that consentRow stored in _consent during the first call, and runs on later
    // calls to follow the controller.
    _consent->setValue(controller.isAgreePrivacy());
    return _view;
}
