/*
 * Turns the stored account into the rows of the profile card and carries out what the page's
 * buttons ask for. The account is not cached here: rows() and the operations read it from
 * AccountUtils when they run. A nickname change or an account deletion goes to the server first
 * and touches the stored profile only after a successful answer. Signing out and deleting both end
 * in signOut(), and the page is asked to close only when that succeeds.
 */
#include "app/pages/function_setting/user_info/user_info_controller.h"

#include "app/network/api/user_api.h"
#include "app/pages/function_setting/login/sign_in_completion.h"
#include "app/utils/account_util.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/str_util.h"
#include "lumenkit/utils/toast_util.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>

QString UserInfoController::loginStyleText(qint64 style)
{
    switch (style) {
    case 0: return QStringLiteral("邮箱");
    case 1: return QStringLiteral("QQ");
    case 3: return QStringLiteral("苹果");
    case 4: return QStringLiteral("华为");
    default: return QStringLiteral("扫码");
    }
}

// The list order is the order on the card, and the page decides by kind which rows get a button or
// a tap. Deletion stays last, because the page draws that row without a divider.
QList<UserInfoRow> UserInfoController::rows()
{
    using K = UserInfoRow::Kind;
    const qint64 style = AccountUtils::getLoginStyle();
    const bool byEmail = style == SignInCompletion::kEmailStyle;
    QList<UserInfoRow> out{{K::nickname, QStringLiteral("昵称"), AccountUtils::getUsername()},
                           {K::userId, QStringLiteral("用户ID"), AccountUtils::getUserId()}};
    if (byEmail) {
        out.append({K::changePassword, QStringLiteral("修改密码"), QString()});
        out.append({K::loginEmail, QStringLiteral("登录邮箱"), AccountUtils::getLastLoginEmail()});
    }
    out.append({K::loginStyle, QStringLiteral("登录方式"), loginStyleText(style)});
    out.append({K::userNo, QStringLiteral("用户编号"), AccountUtils::getUserNo()});
    out.append({K::registerDate, QStringLiteral("注册日期"),
                StrUtil::formatDatetimeYMD(QDateTime::fromMSecsSinceEpoch(AccountUtils::getRegisterDate()))});
    out.append({K::unregister, QStringLiteral("注销账号"), QStringLiteral("注销后无法恢复，谨慎操作")});
    return out;
}

void UserInfoController::showWhy()
{
    RvMsgDialogOptions options;
    options.title = kWhyTitle;
    options.msgTextAlign = Qt::AlignLeft;
    RvDialog::showMsgDialog(QStringLiteral("一、如何绑定三方登录方式？\n\n"
                                           "1. 使用Pennova手机端；\n"
                                           "2. 使用邮箱登录；\n"
                                           "3. 没有注册过先注册一下。"),
                            options);
}

void UserInfoController::copyUserId()
{
    QGuiApplication::clipboard()->setText(AccountUtils::getUserId());
    RvToast::showNormal(QStringLiteral("已复制到剪贴板～"));
}

// The name takes three steps in order: server, stored profile, views. A failure at either of the
// first two ends the chain, so the success toast appears only when both have accepted the new
// name.
void UserInfoController::modifyNickname()
{
    RvInputDialogOptions options;
    options.defValue = AccountUtils::getUsername();
    options.allowEmpty = false;
    options.onEmptyCallback = [] { RvToast::showNormal(QStringLiteral("昵称不能为空～")); };
    RvDialog::showInputDialog(QStringLiteral("修改昵称"), bound([this](const QString& nickName) {
        UserApi::updateNickname(AccountUtils::getUserId(), nickName, this,
                                bound([this, nickName](const ApiResponse<QJsonValue>& answer) {
                                    if (!answer.isSuccess())
                                        return;
                                    if (const auto stored = AccountUtils::setUsername(nickName); !stored.ok()) {
                                        RvToast::showError(stored.error());
                                        return;
                                    }
                                    // Both refreshes follow the write, since the rows are built
                                    // from the stored name.
                                    SignInCompletion::refreshUserViews();
                                    update();
                                    RvToast::showNormal(QStringLiteral("修改成功！"));
                                }));
    }), options);
}

bool UserInfoController::signOut()
{
    const auto removed = AccountUtils::exitLogin();
    // The views are refreshed before the result is looked at, so they follow the stored account
    // after a failed removal too.
    SignInCompletion::refreshUserViews();
    if (!removed.ok()) {
        RvToast::showError(removed.error());
        return false;
    }
    return true;
}

void UserInfoController::exitLogin()
{
    RvConfirmDialogOptions options;
    options.title = QStringLiteral("退出登录");
    RvDialog::showConfirmDialog(QStringLiteral("确定退出登录吗？"), bound([this] {
        if (signOut())
            Q_EMIT closeRequested();
    }), options);
}

void UserInfoController::unRegister()
{
    RvConfirmDialogOptions options;
    options.title = QStringLiteral("注销账号");
    options.rightBtnText = QStringLiteral("立即注销");
    RvDialog::showConfirmDialog(
        QStringLiteral("注销账号后，您在服务器上的所有个人信息（包括头像、昵称等）都将被永久删除，无法恢复。确定要注销账号吗？"),
        bound([this] {
            // The id is read while the profile still exists; signOut() removes it later.
            UserApi::unregisterAccount(AccountUtils::getUserId(), this,
                                       bound([this](const ApiResponse<QJsonValue>& answer) {
                                           // The order of the test matters: signOut() runs only
                                           // after the server has confirmed the deletion, so a
                                           // refused request leaves the user signed in. When
                                           // signOut() itself fails it has already shown the
                                           // error, so nothing more is said here.
                                           if (!answer.isSuccess() || !signOut())
                                               return;
                                           RvToast::showNormal(QStringLiteral("注销成功！"));
                                           Q_EMIT closeRequested();
                                       }));
        }),
        options);
}
