/*
 * Builds the user info page out of the rows the controller supplies and wires its buttons back to
 * the controller's operations. The constructor creates the page builder with a controller,
 * connects the close request and then has the page built through buildView(). Each run of
 * buildView() makes a new widget tree and replaces the row and button pointers behind the
 * accessors, so a pointer taken from them belongs to one build only.
 */
#include "app/pages/function_setting/user_info/user_info_page.h"

#include "app/pages/function_setting/login/account_widgets.h"
#include "app/router/route_map.h"
#include "app/utils/account_util.h"
#include "app/widgets/vn_card_view.h"
#include "app/widgets/vn_scaffold.h"
#include "app/widgets/vn_small_btn.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/appbar/rv_head_button.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/expand/rv_details_item_view.h"
#include "lumenkit/widgets/view/rv_image.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace user_info_page_detail {

// A row's button keeps a gap from the value before it.
QWidget* trailingGap(QWidget* button)
{
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(8, 0, 0, 0);
    line->addWidget(button);
    return box;
}

} // namespace user_info_page_detail

using user_info_page_detail::trailingGap;

UserInfoPage::UserInfoPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("userInfoPage"));
    _builder = RvPageBuilder<UserInfoController>::fill(this, new UserInfoController, true,
                                                       [this](UserInfoController& c) { return buildView(c); });
    // controller() goes through _builder, so this must come after the assignment above.
    AccountWidgets::closeOnRequest(this, controller());
    _builder->ensureBuilt();
}

UserInfoController* UserInfoPage::controller() const
{
    // The header knows only the base class; the cast holds because the constructor is the one
    // place that sets _builder, and with this very controller type. A call before that would
    // follow a null pointer.
    return static_cast<RvPageBuilder<UserInfoController>*>(_builder)->controller();
}

QWidget* UserInfoPage::buildView(UserInfoController& controller)
{
    using K = UserInfoRow::Kind;
    // The callbacks below hold this guarded pointer instead of the reference, so one that fires
    // after the controller is gone does nothing.
    QPointer<UserInfoController> c(&controller);
    // Wraps a controller method without arguments as a callback. The two small buttons pass a bool
    // to theirs, so they spell out the same check themselves.
    const auto call = [c](void (UserInfoController::*operation)()) {
        return [c, operation] {
            if (c)
                (c.data()->*operation)();
        };
    };

    RvHeadBarOptions head;
    head.titleText = QStringLiteral("用户信息");
    _why = new RvHeadButton(RvHeadButtonType::icon,
                            new VnSvgImage(QStringLiteral("assets/images/svg/iv_svg_question.svg"), QColor(Qt::white), 20),
                            call(&UserInfoController::showWhy), UserInfoController::kWhyTitle);
    head.actions = QList<QWidget*>{_why};

    RvImageOptions avatar;
    avatar.imageType = ImageType::http;
    avatar.width = 60;
    avatar.height = 60;
    // Half of the side of 60, which makes the picture a circle.
    avatar.radius = 30;
    avatar.placeholder = QStringLiteral("assets/images/setting/ic_avatar_default.png");
    avatar.errorImage = avatar.placeholder;
    auto* avatarBox = new QWidget;
    auto* avatarLine = new QHBoxLayout(avatarBox);
    avatarLine->setContentsMargins(0, 16, 0, 16);
    avatarLine->addWidget(new RvImage(AccountUtils::getAvatar(), avatar), 0, Qt::AlignCenter);

    // A kind missing from this build must not keep its view from an earlier one: once the stored
    // login is no longer by e-mail, row() gives null for changePassword.
    _rows.clear();
    QList<QWidget*> rows;
    for (const UserInfoRow& info : UserInfoController::rows()) {
        RvDetailsItemOptions options;
        switch (info.kind) {
        case K::nickname:
            _modify = new VnSmallBtn(QStringLiteral("修改"), [c](bool) {
                if (c)
                    c->modifyNickname();
            });
            options.trailing = trailingGap(_modify);
            break;
        case K::userId:
            _copy = new VnSmallBtn(QStringLiteral("复制"), [c](bool) {
                if (c)
                    c->copyUserId();
            });
            options.trailing = trailingGap(_copy);
            break;
        case K::changePassword:
            options.showArrow = true;
            options.onTap = [] { RouteMap::goResetPwdPage(); };
            break;
        case K::unregister:
            options.showArrow = true;
            options.hideDivider = true;
            options.onTap = call(&UserInfoController::unRegister);
            break;
        // The remaining kinds show their title and value only.
        default:
            break;
        }
        auto* view = new RvDetailsItemView(info.title, info.value, options);
        _rows.insert(int(info.kind), view);
        rows.append(view);
    }

    auto* exitText = new QLabel(QStringLiteral("退出登陆"));
    exitText->setAlignment(Qt::AlignCenter);
    QFont font = exitText->font();
    font.setPixelSize(16);
    exitText->setFont(font);
    QPalette palette = exitText->palette();
    palette.setColor(QPalette::WindowText, QColor(0xFFEC403B));
    exitText->setPalette(palette);
    exitText->setContentsMargins(0, 14, 0, 14);
    auto* exitWell = new RvInkWell(exitText);
    exitWell->setOnTap(call(&UserInfoController::exitLogin));
    _exit = exitWell;

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(0);
    column->addWidget(new VnCardView({avatarBox}, 12, 0));
    column->addWidget(new VnCardView(rows, 12, 0));
    column->addWidget(new VnCardView({exitWell}, 12, 0));
    // Takes the height left over, so the cards stay together at the top of a tall window.
    column->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // Must follow setWidget(), which turns background filling on for the content. With it off here
    // and on the viewport, what lies behind shows through between the cards.
    content->setAutoFillBackground(false);

    VnScaffoldOptions options;
    options.headBar = new RvHeadBar(head);
    options.body = scroll;
    return new VnScaffold(options);
}
