/*
 * Holds the checks an account request passes first: stored consent, then a notice that may delay
 * the login. Both read their condition from AccountUtils at the time of the call.
 */
#include "app/pages/function_setting/login/account_gate.h"

#include "app/utils/account_util.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/toast_util.h"

#include <QPointer>

const QString& AccountGate::qrLoginNotice()
{
    static const QString text = QStringLiteral(
        "为了您的隐私和数据安全，登录账号仅用于签到、每日任务等功能，不会同步您的写作数据。\n\n"
        "如需云同步和云备份，请在【功能设置-数据云备份与多端同步设置】页面配置云盘账号。");
    return text;
}

const QString& AccountGate::emailLoginNotice()
{
    static const QString text = QStringLiteral(
        "登录账号仅用于签到、每日任务等功能，不会同步您的写作数据。\n\n"
        "如需云同步和云备份，请在【功能设置-数据云备份与多端同步设置】页面配置云盘账号。");
    return text;
}

bool AccountGate::consentGiven()
{
    if (AccountUtils::isAgreePrivacy())
        return true;
    RvToast::showNormal(kConsentMissing);
    return false;
}

// start may run before this returns, or later from the dialog, so callers must not count on either
// order.
void AccountGate::afterLoginNotice(const QString& notice, QObject* context, std::function<void()> start)
{
    if (AccountUtils::isBackupAccountConfig()) {
        start();
        return;
    }
    // The guard is tested when the user confirms, since context can be destroyed while the dialog
    // is open.
    QPointer<QObject> guard(context);
    RvConfirmDialogOptions options;
    options.title = kNoticeTitle;
    options.msgTextAlign = Qt::AlignLeft;
    RvDialog::showConfirmDialog(notice, [guard, start = std::move(start)] {
        if (guard)
            start();
    }, options);
}
