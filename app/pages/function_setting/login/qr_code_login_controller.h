#pragma once
// The QR login: a code "authCode:<uuid>" is shown and polled every 5 s; after the 11th poll the
// code counts as expired until the user asks for a new one. Each start makes a new code and a new
// generation: an answer that belongs to an older code is ignored, and of the answers of the current
// one only the first success signs in (polls overlap, so several may succeed).
#include "app/pages/function_setting/login/account_page_controller.h"
#include "lumenkit/network/response.h"

#include <QString>

class AppSettings;
class QTimer;

struct QrCodeLoginState {
    bool expired = false;
    int pollCount = 0;
    QString codeText;
};

class QrCodeLoginController : public AccountPageController {
    Q_OBJECT
public:
    static constexpr int kPollIntervalMs = 5000;
    static constexpr int kLastPoll = 11;

    explicit QrCodeLoginController(AppSettings& settings, QObject* parent = nullptr);

    QrCodeLoginState state;

    // A new code, not expired, and polling from now on.
    void startTimer();
    void stopTimer();
    // One poll, as the timer's tick sends it.
    void tick();

    bool isPolling() const;
    const QTimer* timer() const { return _timer; }
    bool isSignedIn() const { return _signedIn; }

protected:
    void onInit() override;
    void onClose() override;

private:
    void onAnswer(quint64 generation, const ApiResponse<WxAuthLoginEntity>& answer);

    AppSettings& _settings;
    QTimer* _timer;
    quint64 _generation = 0;
    bool _signedIn = false;
};
