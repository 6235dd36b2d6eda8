#pragma once
// The cloud drive's QR authorisation: asks the application's server for a QR code, polls the
// drive for its status (one request at a time, the next 500 ms after an answer) until it expires
// or is confirmed, then exchanges the authorisation code for the drive's tokens, finds the user's
// drive and makes (or finds) the folders "Pennova" and "backups", and hands the login over.
//
// The poll belongs to the dialog: close() cancels its requests and any pending wait. The exchange
// does not: once started it runs to its end on its own and still hands the login over when the
// dialog has closed meanwhile (the host stores it; it has no dialog left to close).
#include "platform/http/cancel_token.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

struct RawResponse;

// What the dialog shows.
struct AliYunLoginViewState {
    static inline const QString kWaitLogin = QStringLiteral("WaitLogin");
    static inline const QString kScanSuccess = QStringLiteral("ScanSuccess");
    static inline const QString kLoginSuccess = QStringLiteral("LoginSuccess");
    static inline const QString kQrCodeExpired = QStringLiteral("QRCodeExpired");

    QString qrCodeUrl;             // the QR picture's address; empty until a code came
    QString sid;                   // the QR code's id
    bool expired = false;
    platform::http::CancelTokenPtr qrCodeToken = platform::http::makeCancelToken();
    platform::http::CancelTokenPtr statusToken = platform::http::makeCancelToken();
    std::optional<QString> status; // the status last read from the drive

    // "等待扫码", "扫码成功", "登录成功" or "二维码过期".
    QString statusText() const;
    // The refresh button's text (shown only while expired).
    QString buttonText() const;
};

// A finished authorisation: what the host stores.
struct AliYunLogin {
    QString accessToken;
    QString refreshToken; // empty when the answer had none
    QString driveId;
    QString backupsFileId;
};

class AliYunLoginController : public QObject {
    Q_OBJECT
public:
    static constexpr int kPollDelayMs = 500;
    // Runs the callback after the delay (a timer in the program; tests run the waits by hand).
    // The controller checks that it is still open when the callback runs.
    using Scheduler = std::function<void(int delayMs, QObject* context, std::function<void()> callback)>;

    explicit AliYunLoginController(std::function<void(const AliYunLogin&)> onLogin, QObject* parent = nullptr);
    ~AliYunLoginController() override;

    AliYunLoginViewState state;

    void setScheduler(Scheduler scheduler) { _scheduler = std::move(scheduler); }

    // Asks the server for a new QR code; on an answer with a picture address, shows it and polls.
    void refreshCode();
    // Asks the drive once for the status of the current code.
    void refreshStatus();
    // Turns an authorisation code into the login (runs to its end even after close()).
    void aliYunDiskAuth(const QString& authCode);
    // The dialog went away: the requests of the poll are cancelled, no wait asks again.
    void close();
    bool isOpen() const { return _open; }

Q_SIGNALS:
    // The state changed; the view shows it again.
    void changed();

private:
    void onStatus(const RawResponse& answer);
    static void onStatusError(const QString& error);
    void pollLater();

    std::function<void(const AliYunLogin&)> _onLogin;
    Scheduler _scheduler;
    bool _open = true;
};
