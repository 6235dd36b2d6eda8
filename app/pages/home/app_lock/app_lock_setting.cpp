/*
 * Shows the dialog that switches the app lock on or off. Whether a lock is set is read once, when
 * the dialog opens, and decides the rest: without a lock there is a choice of kind above a pad for
 * a new code, with one there is only a pad for closing the lock. The pad's callback leads to
 * succeeded(), which closes the dialog, clears the lock or confirms the new one, and then tells
 * the caller.
 */
#include "app/pages/home/app_lock/app_lock_setting.h"

#include "app/pages/home/app_lock/app_lock_code.h"
#include "app/pages/home/app_lock/lock_dialog_view.h"
#include "app/pages/home/home_controller.h"
#include "app/utils/theme_utils.h"
#include "app/widgets/vn_single_toggle_buttons.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/overlay/rv_modal_route.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace app_lock_setting_detail {

// The setting dialog's content: the kind choice while no lock is set, and the pad of the kind.
class AppLockSettingBody : public QWidget {
public:
    AppLockSettingBody(bool lockOn, std::function<void()> changed) : _lockOn(lockOn), _changed(std::move(changed))
    {
        setObjectName(QStringLiteral("appLockSetting"));
        _column = new QVBoxLayout(this);
        _column->setContentsMargins(0, 0, 0, 0);
        _column->setSpacing(0);
        // With a lock set this is the kind of its code, so the pad asks for it in the same form.
        _kind = AppLockCode::storedKind();
        if (!lockOn) {
            VnToggleStyle style;
            const QColor accent = QColor::fromRgba(ThemeUtils::getLightColor());
            style.borderColor = accent;
            style.selectedBgColor = accent;
            style.selectedTextColor = Qt::white;
            style.textColor = accent;
            QList<QWidget*> labels;
            for (const QString& name : {QStringLiteral("手势密码"), QStringLiteral("数字密码")})
                labels.append(new QLabel(name));
            QPointer<AppLockSettingBody> self(this);
            // The kind's number serves as the selected index, so the labels must stand in the
            // order of the enum's values, gesture first.
            _choice = new VnSingleToggleButtons(int(_kind), style, labels, [self](int index) {
                if (self)
                    self->choose(index == 0 ? LockKind::gesture : LockKind::number);
            });
            _column->addWidget(_choice, 0, Qt::AlignHCenter);
        }
        _column->addSpacing(12);
        showPad();
    }

    LockDialogView* pad() const { return _pad; }

private:
    void choose(LockKind kind)
    {
        // Set before the early return, so the selected button agrees with the kind even when the
        // same one is clicked again.
        _choice->setSelectedIndex(int(kind));
        if (kind == _kind)
            return;
        _kind = kind;
        platform::ignoreResult(RvSpUtil::setInt(HomeController::kAppLockType, int(kind)),
                               "the kind shown is the one the new code is stored with in this run");
        // Deleting the old pad also takes it out of the layout, so the new one lands in its place
        // at the end of the column. The call comes from the toggle buttons, not from the pad, so
        // the pad is not deleted inside its own callback.
        delete _pad;
        showPad();
    }

    void showPad()
    {
        QPointer<AppLockSettingBody> self(this);
        _pad = LockDialogView::create(_kind, _lockOn ? LockAction::verifyClose : LockAction::setting, [self] {
            if (self)
                self->succeeded();
        });
        _column->addWidget(_pad);
    }

    void succeeded()
    {
        // Closing the route may destroy this object, so what is needed later is copied first and
        // no member is read after the close.
        const bool lockOn = _lockOn;
        const LockKind kind = _kind;
        auto changed = _changed;
        RvModalRoute::closeRouteOf(this);
        if (lockOn) {
            if (const auto cleared = AppLockCode::clear(); cleared.ok())
                RvToast::showSuccess(QStringLiteral("应用锁已关闭"));
            else
                RvToast::showError(QStringLiteral("应用锁仍然开启：关闭未能保存，下次启动仍需密码。") + cleared.error());
        } else {
            RvMsgDialogOptions options;
            options.title = QStringLiteral("应用锁已开启");
            options.barrierDismissible = false;
            const QString what = kind == LockKind::gesture ? QStringLiteral("手势密码") : QStringLiteral("数字密码");
            RvDialog::showMsgDialog(QStringLiteral("请牢记你的") + what + QStringLiteral("！\n\n") + what +
                                        QStringLiteral("只以加密形式保存，之后无法查看；忘记后也无法在程序中找回。"),
                                    options);
        }
        // Runs after a failed clear() too, so the caller has to look up the lock's state instead
        // of assuming that it changed.
        if (changed)
            changed();
    }

    bool _lockOn;
    std::function<void()> _changed;
    LockKind _kind;
    QVBoxLayout* _column;
    VnSingleToggleButtons* _choice = nullptr;
    LockDialogView* _pad = nullptr;
};

} // namespace app_lock_setting_detail

void AppLockSetting::show(std::function<void()> changed)
{
    const bool lockOn = AppLockCode::isSet();
    RvCustomDialogOptions options;
    options.width = 400;
    options.isShowLeft = true;
    options.isShowRight = false;
    RvDialog::showCustomDialog(
        [lockOn, changed = std::move(changed)] { return new app_lock_setting_detail::AppLockSettingBody(lockOn, changed); },
        options);
}
