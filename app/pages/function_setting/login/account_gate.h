#pragma once
// The two questions asked before an account request leaves: has the user agreed to the privacy
// policy (else a toast and nothing is sent), and, before a login without a cloud backup account,
// does the user accept that the account does not carry the writing data (a confirm dialog).
#include <QObject>
#include <QString>
#include <functional>

class AccountGate {
public:
    static inline const QString kConsentMissing = QStringLiteral("请您先勾选并同意隐私政策再登录");
    static inline const QString kNoticeTitle = QStringLiteral("【郑重声明】");
    // Before the QR login of the login choice page, and before the e-mail login.
    static const QString& qrLoginNotice();
    static const QString& emailLoginNotice();

    // True when the consent is stored; otherwise shows the toast and answers false.
    static bool consentGiven();

    // Runs start at once when a cloud backup account is configured; otherwise after "确认" of the
    // notice, and only while `context` (the asking controller) still exists.
    static void afterLoginNotice(const QString& notice, QObject* context, std::function<void()> start);
};
