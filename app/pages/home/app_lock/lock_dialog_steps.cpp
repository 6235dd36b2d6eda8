/*
 * Decides what a lock dialog says and what its pad does next, one call per finished code.
 * complete() turns away short gestures and then goes to setting() or verify(); both leave the
 * message in the fields for the view to read and return an Outcome for the pad. Whether a first
 * code is held tells the first entry of a setting from the second. Verification relies on
 * AppLockCode and AppLockBackOff, and refreshWait() has to be called again as time passes, since
 * nothing here runs on its own.
 */
#include "app/pages/home/app_lock/lock_dialog_steps.h"

#include "app/pages/home/app_lock/app_lock_back_off.h"
#include "app/pages/home/app_lock/app_lock_code.h"

#include <QDebug>
#include <utility>

namespace lock_dialog_steps_detail {

const QString kRelink = QStringLiteral("重新设置");
// No code can open a lock whose stored form is damaged; closing the window is the way out.
const QString kDamaged = QStringLiteral("应用锁数据已损坏，无法验证密码。请关闭窗口退出 Pennova，"
                                        "删除设置文件中的“sp_key_of_app_lock”一项后再打开");

struct Texts {
    QString title;
    QString askAgain;
    QString forgotHint;
    QString mismatch;
    QString setDone;
    QString verified;
    QString wrong;
};

const Texts& textsOf(LockKind kind)
{
    static const Texts gesture{QStringLiteral("设置手势密码"),    QStringLiteral("继续输入第二次手势"),
                               QStringLiteral("忘记之前的手势？"), QStringLiteral("两次绘制不一致，请重绘"),
                               QStringLiteral("手势验证正确"),     QStringLiteral("手势验证正确"),
                               QStringLiteral("手势验证错误")};
    static const Texts number{QStringLiteral("设置数字密码"),     QStringLiteral("请再次输入以确认"),
                              QStringLiteral("忘记之前的密码？"), QStringLiteral("两次输入不一致，请重试"),
                              QStringLiteral("设置成功"),         QStringLiteral("验证成功"),
                              QStringLiteral("密码错误")};
    return kind == LockKind::gesture ? gesture : number;
}

} // namespace lock_dialog_steps_detail

using namespace lock_dialog_steps_detail;

LockDialogSteps::LockDialogSteps(LockKind kind, LockAction action) : _kind(kind), _action(action)
{
    _message = firstMessage();
    // A running wait takes the message first; verify() then reports the damage when a code comes
    // in after the wait.
    if (!refreshWait() && action != LockAction::setting && AppLockCode::isStoredDamaged()) {
        _message = kDamaged;
        _messageIsError = true;
    }
}

QString LockDialogSteps::firstMessage() const
{
    return _kind == LockKind::number ? QStringLiteral("请输入6位数密码") : QString();
}

QString LockDialogSteps::title() const
{
    switch (_action) {
    case LockAction::setting:
        return textsOf(_kind).title;
    case LockAction::verifyClose:
        return QStringLiteral("关闭应用锁");
    case LockAction::verifyStart:
        break;
    }
    return _kind == LockKind::gesture ? QStringLiteral("验证手势密码") : QStringLiteral("验证数字密码");
}

LockDialogSteps::Outcome LockDialogSteps::refused(const QString& message, bool asError)
{
    _message = message;
    _messageIsError = asError;
    return {_kind == LockKind::gesture ? Input::showError : Input::clear, false};
}

LockDialogSteps::Outcome LockDialogSteps::complete(const QString& code)
{
    // A gesture code has one digit per dot, so its length counts the dots: "012" is three and is
    // refused here, before verify() could record it as a wrong code.
    if (_kind == LockKind::gesture && code.size() < kMinGestureDots)
        return refused(QStringLiteral("至少连续绘制4个点哦"), false);
    return _action == LockAction::setting ? setting(code) : verify(code);
}

LockDialogSteps::Outcome LockDialogSteps::setting(const QString& code)
{
    const Texts& texts = textsOf(_kind);
    _messageIsError = false;
    if (!_firstCode) {
        _firstCode = code;
        _message = texts.askAgain;
        _hint = texts.forgotHint;
        _link = kRelink;
        return {_kind == LockKind::gesture ? Input::clearLater : Input::clear, false};
    }
    // A mismatch keeps the first code, so the next attempt is compared with it again until
    // relink() forgets it.
    if (code != *_firstCode)
        return refused(texts.mismatch, false);
    if (const auto stored = AppLockCode::set(code); !stored.ok()) {
        // The code would lock the program without being kept: nothing is set, the first code stays.
        qWarning().noquote() << "app lock: the code was not stored:" << stored.error();
        return refused(QStringLiteral("应用锁保存失败，请重试"), true);
    }
    _message = texts.setDone;
    return {Input::keep, true};
}

LockDialogSteps::Outcome LockDialogSteps::verify(const QString& code)
{
    if (refreshWait())
        return refused(_message, true);
    // Not a wrong code: nothing could be compared, so no wait is counted towards.
    if (AppLockCode::isStoredDamaged())
        return refused(kDamaged, true);
    if (AppLockCode::verify(code)) {
        AppLockBackOff::recordRight();
        _message = textsOf(_kind).verified;
        _messageIsError = false;
        return {Input::keep, true};
    }
    AppLockBackOff::recordWrong();
    // The wrong code just recorded may have started a wait, whose message then takes the place of
    // the plain one.
    if (refreshWait())
        return refused(_message, true);
    // A gesture already shows the failure as a red drawing, so only the PIN's message is marked as
    // an error.
    return refused(textsOf(_kind).wrong, _kind == LockKind::number);
}

LockDialogSteps::Outcome LockDialogSteps::relink()
{
    if (_link != kRelink)
        return {};
    _firstCode.reset();
    _message = firstMessage();
    _messageIsError = false;
    _hint.clear();
    // With the link emptied, a second call fails the check at the top and leaves the pad as it is.
    _link.clear();
    return {Input::clear, false};
}

bool LockDialogSteps::refreshWait()
{
    if (_action == LockAction::setting)
        return false;
    const qint64 left = AppLockBackOff::remainingMs();
    if (left > 0) {
        _waiting = true;
        _message = AppLockBackOff::waitText(left);
        _messageIsError = true;
        return true;
    }
    // Only the end of a wait brings the first message back. Without the flag, the call the view
    // makes after each outcome would overwrite the message that verify() had just set.
    if (std::exchange(_waiting, false)) {
        _message = firstMessage();
        _messageIsError = false;
    }
    return false;
}
