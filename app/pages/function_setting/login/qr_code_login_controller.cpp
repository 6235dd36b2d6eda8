/*
 * Runs the QR login as a timed poll. Opening the page makes a code and starts the timer; each tick
 * asks the server about the current code, and the answers come back to onAnswer with the
 * generation they were sent under. The first valid success stops the polling and completes the
 * sign-in, while closing the page stops the timer.
 */
#include "app/pages/function_setting/login/qr_code_login_controller.h"

#include "app/network/api/user_api.h"
#include "app/pages/function_setting/login/sign_in_completion.h"
#include "lumenkit/utils/str_util.h"
#include "lumenkit/utils/toast_util.h"

#include <QTimer>

QrCodeLoginController::QrCodeLoginController(AppSettings& settings, QObject* parent)
    : AccountPageController(parent), _settings(settings), _timer(new QTimer(this))
{
    _timer->setInterval(kPollIntervalMs);
    connect(_timer, &QTimer::timeout, this, &QrCodeLoginController::tick);
}

void QrCodeLoginController::onInit() { startTimer(); }

void QrCodeLoginController::onClose()
{
    AccountPageController::onClose();
    stopTimer();
}

bool QrCodeLoginController::isPolling() const { return _timer->isActive(); }

void QrCodeLoginController::startTimer()
{
    state.codeText = QStringLiteral("authCode:") + StrUtil::uuid();
    state.expired = false;
    // Marks answers to earlier codes as old: a poll sent under generation 1 is ignored once a
    // refresh has made it 2.
    ++_generation;
    update();
    // Resets the poll count, so a refreshed code gets its full number of polls.
    stopTimer();
    _timer->start();
}

void QrCodeLoginController::stopTimer()
{
    state.pollCount = 0;
    _timer->stop();
}

void QrCodeLoginController::tick()
{
    ++state.pollCount;
    UserApi::scanAuthLogin(state.codeText, this,
                           bound([this, generation = _generation](const ApiResponse<WxAuthLoginEntity>& answer) {
                               onAnswer(generation, answer);
                           }));
    // Checked after sending, so the last poll still goes out. With 5000 ms between ticks the 11th
    // comes about 55 s after the start.
    if (state.pollCount >= kLastPoll) {
        stopTimer();
        state.expired = true;
        update();
    }
}

void QrCodeLoginController::onAnswer(quint64 generation, const ApiResponse<WxAuthLoginEntity>& answer)
{
    // A success after the code expired still counts (the phone may confirm late); one for a code
    // that was replaced, or a second one, does not.
    if (!answer.isSuccess() || generation != _generation || _signedIn)
        return;
    // Set before the sign-in is completed, so a further success is turned away by the check above.
    _signedIn = true;
    stopTimer();
    RvToast::showSuccess(answer.msg.value_or(QString()));
    completeSignIn(_settings, answer.data, SignInCompletion::kQrStyle, std::nullopt);
}
