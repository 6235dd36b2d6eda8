#pragma once
// The addresses of the maker's web pages that the program opens in the browser (privacy policy).
// The host is a setting, like the server's base address; the paths are fixed.
#include <QString>

class WebPages {
public:
    static inline const QString kPrivacyPolicyPath = QStringLiteral("/Orvex/PennovaPrivacy");
    static inline const QString kPrivacyPolicyTitle = QStringLiteral("《Pennova》隐私政策");

    // "https://…" without a trailing "/".
    static QString host();
    static void setHost(const QString& host);
    static QString privacyPolicyUrl();
};
