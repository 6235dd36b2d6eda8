// The editor controller's dark room: the start dialog and its validation, opening and closing the
// room around the window lock, the judge that the editor's save, tick and active-time report call,
// the paid escape and the Tarro food it needs. The rules themselves are DarkRoomRules; the window
// and its hot keys are DarkRoomWindowLock.
#include "app/config/app_context.h"
#include "app/network/api/user_api.h"
#include "app/pages/home/app_lock/app_lock_code.h"
#include "app/pages/my_book/edit_chapter/dark_room/dark_room_start_dialog.h"
#include "app/pages/my_book/edit_chapter/dark_room/dark_room_window_lock.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/utils/account_util.h"
#include "app/utils/typing_time_tracker.h"
#include "app/utils/window_utils.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/overlay/rv_modal_route.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

namespace edit_chapter_controller_dark_room {

constexpr qint64 kEscapeCost = 2;

} // namespace edit_chapter_controller_dark_room

using namespace edit_chapter_controller_dark_room;

struct EditChapterController::BlackHouseParts {
    DarkRoomRules rules;
    DarkRoomWindowLock lock;
    // The delays before the room opens and closes: one each, so a second request within the
    // delay restarts it instead of acting twice.
    std::unique_ptr<QTimer> openDelay;
    std::unique_ptr<QTimer> closeDelay;
    bool closeByHand = false;
    QMetaObject::Connection sessionEnding;
    // The progress the toolbar's tooltip was last built with.
    QString shownProgress;
};

EditChapterController::BlackHouseParts& EditChapterController::blackHouse() const
{
    if (!_blackHouse) {
        // Made at first use, also from a const reader: the parts act on the controller.
        auto* self = const_cast<EditChapterController*>(this);
        DarkRoomRules::Counters counters;
        counters.visitCount = [self] {
            return self->state.countType == 1 ? self->_app.typing.curTimeCharQty() : self->_app.typing.curTimeTextQty();
        };
        counters.stayMillis = [self] { return self->state.stayDuration; };
        counters.activeMillis = [self] { return self->state.activeDuration; };
        auto delay = [] {
            auto timer = std::make_unique<QTimer>();
            timer->setSingleShot(true);
            timer->setInterval(kBlackHouseDelayMs);
            return timer;
        };
        _blackHouse = std::shared_ptr<BlackHouseParts>(
            new BlackHouseParts{DarkRoomRules(std::move(counters)), DarkRoomWindowLock(), delay(), delay(), false, {}, {}});
        QObject::connect(_blackHouse->openDelay.get(), &QTimer::timeout, self, [self] { self->openBlackHouse(); });
        QObject::connect(_blackHouse->closeDelay.get(), &QTimer::timeout, self,
                         [self] { self->closeBlackHouse(self->blackHouse().closeByHand); });
    }
    return *_blackHouse;
}

QTimer* EditChapterController::blackHouseOpenTimer() const { return blackHouse().openDelay.get(); }

QTimer* EditChapterController::blackHouseCloseTimer() const { return blackHouse().closeDelay.get(); }

bool EditChapterController::isBlackHouse() const { return _app.darkRoom.isBlackHouse; }

DarkRoomTarget EditChapterController::blackHouseRoom() const
{
    return {state.blackHouseMode, state.blackHouseStart, state.blackHouseTarget, state.blackHouseUnit.value_or(QString())};
}

QString EditChapterController::blackHouseProgress() const { return blackHouse().rules.progressText(blackHouseRoom()); }

bool EditChapterController::isCompleteBlackHouseTarget() const
{
    return blackHouse().rules.isComplete(blackHouseRoom());
}

void EditChapterController::updateBlackHousePercent()
{
    state.blackHousePercent = blackHouse().rules.percent(blackHouseRoom());
}

// ---- Start -----------------------------------------------------------------------------------------

void EditChapterController::showStartBlackHouseDialog()
{
    QPointer<EditChapterController> self(this);
    DarkRoomStartDialog::show(_app.darkRoom.cachedTarroFood, state.windowWidth,
                              [self](const QString& mode, const QString& target) {
                                  return self && self->startBlackHouse(mode, target);
                              });
}

bool EditChapterController::startBlackHouse(const QString& radioValue, const QString& typedTarget)
{
    const auto started = blackHouse().rules.start(radioValue, typedTarget);
    if (const QString* refused = std::get_if<QString>(&started)) {
        toast(*refused);
        return false;
    }
    const DarkRoomTarget& room = std::get<DarkRoomTarget>(started);
    state.blackHouseMode = room.mode;
    state.blackHouseStart = room.start;
    state.blackHouseTarget = room.target;
    state.blackHouseUnit = room.unit;
    blackHouse().openDelay->start();
    return true;
}

void EditChapterController::openBlackHouse()
{
    if (isBlackHouse())
        return;
    warnIfFailed(RvSpUtil::setInt(DarkRoomStartDialog::kLastModeKey, state.blackHouseMode), "dark-room mode");
    warnIfFailed(RvSpUtil::setInt(DarkRoomStartDialog::kLastTargetKey, state.blackHouseTarget), "dark-room target");
    _app.darkRoom.isBlackHouse = true;
    updateBlackHousePercent();
    update();
    _app.darkRoom.blackHouseWindow = blackHouse().lock.lock(hotKeys);
    // A log-out or shut-down cannot be refused; the room makes sure it finds the work stored.
    blackHouse().sessionEnding = connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
                                         [this](QSessionManager&) { onSessionEnding(); });
    RvMsgDialogOptions options;
    QPointer<EditChapterController> self(this);
    options.onDismiss = [self] {
        if (self && self->_field)
            self->_field->focus();
    };
    RvDialog::showMsgDialog(QStringLiteral("已开启小黑屋模式，锁定方式：") + DarkRoomRules::modeName(state.blackHouseMode) +
                                QStringLiteral(", 设定目标: ") + QString::number(state.blackHouseTarget) +
                                QLatin1Char(' ') + state.blackHouseUnit.value_or(QString()),
                            options);
}

// ---- Judge and close -------------------------------------------------------------------------------

void EditChapterController::judgeNeedCloseBlackHouse(int trigger)
{
    updateBlackHousePercent();
    // The toolbar's tooltip names the progress: the bar is built again when the progress moved on
    // (a minute passed, words were saved), not at every tick.
    if (isBlackHouse() && blackHouseProgress() != blackHouse().shownProgress) {
        blackHouse().shownProgress = blackHouseProgress();
        update();
    }
    if (blackHouse().rules.shouldClose(blackHouseRoom(), trigger, isBlackHouse())) {
        blackHouse().closeByHand = false;
        blackHouse().closeDelay->start();
    }
}

void EditChapterController::closeBlackHouse(bool byHand)
{
    if (!isBlackHouse())
        return;
    _app.darkRoom.isBlackHouse = false;
    update();
    disconnect(blackHouse().sessionEnding);
    afterNextFrame([self = QPointer<EditChapterController>(this)] {
        if (self)
            self->blackHouse().lock.release();
    });
    const QString said = byHand ? QString(QStringLiteral("您已成功逃离小黑屋，剩余鱼粮：") +
                                         QString::number(_app.darkRoom.cachedTarroFood) + QStringLiteral("g"))
                                : QString(QStringLiteral("已完成小黑屋目标: ") + QString::number(state.blackHouseTarget) +
                                          QLatin1Char(' ') + state.blackHouseUnit.value_or(QString()));
    RvToast::showNormal(said, RvToastGravity::center);
    state.blackHouseMode = 0;
    state.blackHouseStart = 0;
    state.blackHouseTarget = 0;
    state.blackHouseUnit = QString();
}

void EditChapterController::closeBlackHouseByHand()
{
    const qint64 food = _app.darkRoom.cachedTarroFood;
    if (food < kEscapeCost && escapeBlackHouseByLockCode())
        return;
    if (food < kEscapeCost) {
        getTarroLevel(true);
        toast(QStringLiteral("逃离小黑屋需要扣除 2g 鱼粮，当前鱼粮为") + QString::number(food) +
              QStringLiteral("g，无法逃离小黑屋哦～"));
        return;
    }
    RvConfirmDialogOptions options;
    options.title = QStringLiteral("逃离小黑屋");
    options.msgTextAlign = Qt::AlignLeft;
    QPointer<EditChapterController> self(this);
    RvDialog::showConfirmDialog(
        QStringLiteral("逃离小黑屋，将受到惩罚，扣除 2g 鱼粮，确定退出小黑屋吗？"),
        [self] {
            if (!self)
                return;
            UserApi::decTarroFood(self, [self](const ApiResponse<QJsonValue>& answer) {
                // Any other answer leaves the room on; the request layer has told the user why, and
                // the app-lock code may still open it.
                if (!self)
                    return;
                if (!answer.isSuccess()) {
                    self->escapeBlackHouseByLockCode();
                    return;
                }
                self->_app.darkRoom.cachedTarroFood -= kEscapeCost;
                self->getTarroLevel(false);
                self->blackHouse().closeByHand = true;
                self->blackHouse().closeDelay->start();
            });
        },
        options);
}

bool EditChapterController::escapeBlackHouseByLockCode()
{
    const auto& lockView = _app.neighbours.lockView;
    if (!lockView || !AppLockCode::isSet())
        return false;
    RvCustomDialogOptions options;
    options.title = QStringLiteral("用应用锁密码逃离小黑屋");
    options.width = 400;
    options.isShowRight = false;
    QPointer<EditChapterController> self(this);
    const int kind = int(AppLockCode::storedKind());
    RvDialog::showCustomDialog(
        [self, lockView, kind] {
            auto view = std::make_shared<QPointer<QWidget>>();
            *view = lockView(kind, [self, view] {
                if (*view)
                    RvModalRoute::closeRouteOf(*view);
                if (!self || !self->isBlackHouse())
                    return;
                self->blackHouse().closeByHand = true;
                self->blackHouse().closeDelay->start();
            });
            return view->data();
        },
        options);
    return true;
}

void EditChapterController::getTarroLevel(bool showLoading)
{
    QPointer<EditChapterController> self(this);
    UserApi::getTarroLevel(
        AccountUtils::getUserId(), AccountUtils::getDeviceId(), this,
        [self](const ApiResponse<TarroLevelResult>& answer) {
            if (self && answer.isSuccess() && answer.data)
                self->_app.darkRoom.cachedTarroFood = answer.data->tarroFood.value_or(0);
        },
        {}, showLoading);
}

// ---- While the room holds --------------------------------------------------------------------------

void EditChapterController::holdBlackHouseWindow()
{
    WindowUtils::forceFocusLoop(isBlackHouse(), _app.darkRoom.blackHouseWindow);
}

void EditChapterController::releaseBlackHouseOnClose()
{
    // The editor goes while the room holds (the program ending, its route closed from elsewhere):
    // the window is let go at once, and no later editor of this run finds a room that locks
    // nothing yet refuses to be left.
    if (!isBlackHouse())
        return;
    _app.darkRoom.isBlackHouse = false;
    disconnect(blackHouse().sessionEnding);
    blackHouse().openDelay->stop();
    blackHouse().closeDelay->stop();
    blackHouse().lock.release();
}

void EditChapterController::onSessionEnding()
{
    if (isBlackHouse())
        flushAndSave({.needAddHistory = true});
}
