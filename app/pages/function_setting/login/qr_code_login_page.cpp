/*
 * Shows the login code and follows its state. The constructor creates the controller in a page
 * builder, hooks up the close request and forces the first build. buildView makes the label, code
 * view and refresh button once, then copies the code text and the expired flag to them on each
 * call. The refresh button calls startTimer, whose update brings the new code back here.
 */
#include "app/pages/function_setting/login/qr_code_login_page.h"

#include "app/config/app_context.h"
#include "app/pages/function_setting/login/account_widgets.h"
#include "app/pages/function_setting/login/qr_code_login_controller.h"
#include "app/widgets/qr_code_view.h"
#include "app/widgets/vn_scaffold.h"
#include "app/widgets/vn_small_btn.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

QrCodeLoginPage::QrCodeLoginPage(AppContext& context, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("qrCodeLoginPage"));
    _builder = RvPageBuilder<QrCodeLoginController>::fill(this, new QrCodeLoginController(context.settings), true,
                                                          [this](QrCodeLoginController& c) { return buildView(c); });
    // Placed before ensureBuilt, so a close request raised during the build would be received.
    AccountWidgets::closeOnRequest(this, controller());
    _builder->ensureBuilt();
}

QrCodeLoginController* QrCodeLoginPage::controller() const
{
    // Safe as an unchecked cast only while the constructor stores a builder for this controller
    // type.
    return static_cast<RvPageBuilder<QrCodeLoginController>*>(_builder)->controller();
}

QWidget* QrCodeLoginPage::buildView(QrCodeLoginController& controller)
{
    // The widgets are built once; a refreshed code changes the existing code view instead of
    // making a new one.
    if (!_view) {
        // Guards the refresh lambda: after the controller is destroyed the pointer is null and a
        // click has no effect.
        QPointer<QrCodeLoginController> c(&controller);
        RvHeadBarOptions head;
        head.titleText = QStringLiteral("手机端扫码登陆");
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(24, 40, 24, 24);
        column->setSpacing(20);
        auto* instruction = new QLabel(kInstruction);
        // Plain text keeps Qt from guessing a format and reading the instruction as markup.
        instruction->setTextFormat(Qt::PlainText);
        instruction->setWordWrap(true);
        instruction->setAlignment(Qt::AlignCenter);
        QFont font = instruction->font();
        font.setPixelSize(14);
        instruction->setFont(font);
        // The palette is copied, changed and set back, since a widget's own palette cannot be
        // edited in place. The colour is an opaque grey with 0x99, or 153, in each channel.
        QPalette palette = instruction->palette();
        palette.setColor(QPalette::WindowText, QColor(0xFF999999));
        instruction->setPalette(palette);
        column->addWidget(instruction);
        _code = new QrCodeView;
        column->addWidget(_code, 0, Qt::AlignHCenter);
        // The button passes a bool that is not needed here; a click simply asks for a new code and
        // restarts the polling.
        _refresh = new VnSmallBtn(kRefresh, [c](bool) {
            if (c)
                c->startTimer();
        });
        column->addWidget(_refresh, 0, Qt::AlignHCenter);
        column->addStretch(1);
        VnScaffoldOptions options;
        options.headBar = new RvHeadBar(head);
        options.body = body;
        _view = new VnScaffold(options);
    }
    // These three lines stay outside the construction block, as the code text and the expired flag
    // change while the page is open.
    _code->setText(controller.state.codeText);
    // An expired code is drawn at 0.4 opacity, and a fresh one returns to 1.0 because startTimer
    // clears the flag.
    _code->setOpacity(controller.state.expired ? 0.4 : 1.0);
    // Shown just while the code is expired, so a code that is still being polled cannot be
    // replaced from this button.
    _refresh->setVisible(controller.state.expired);
    return _view;
}
