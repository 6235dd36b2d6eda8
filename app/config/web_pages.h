#pragma once
// The addresses of the maker's web pages that the program opens in the browser (privacy policy,
// the user manual, the sync account tutorial the server names none for).
// The host is a setting, like the server's base address; the paths are fixed.
#include <QString>

class WebPages {
public:
    static inline const QString kPrivacyPolicyPath = QStringLiteral("/Orvex/PennovaPrivacy");
    static inline const QString kPrivacyPolicyTitle = QStringLiteral("《Pennova》隐私政策");
    static inline const QString kLessonPath = QStringLiteral("/Orvex/book/pennova/index.html");
    static inline const QString kLessonTitle = QStringLiteral("《Pennova》使用教程");
    static inline const QString kDataSyncLessonPath = QStringLiteral("/Orvex/book/pennova/settings/data_sync.html");

    // "https://…" without a trailing "/".
    static QString host();
    static void setHost(const QString& host);
    static QString privacyPolicyUrl();
    static QString lessonUrl();
    static QString dataSyncLessonUrl();
};
