#pragma once
// The wait after wrong lock codes: from the 5th wrong code in a row, input waits 30 s, doubling with
// each further wrong code up to 15 minutes. The count and the end of the wait are preferences, so a
// restart neither forgets nor shortens them; a right code forgets both. The clock is ToolsClock.
#include <QString>
#include <QtGlobal>

class AppLockBackOff {
public:
    static inline const QString kWrongCountKey = QStringLiteral("app_lock_wrong_count");
    static inline const QString kWaitUntilKey = QStringLiteral("app_lock_wait_until");
    static constexpr int kFreeTries = 4;
    static constexpr qint64 kFirstWaitMs = 30'000;
    static constexpr qint64 kLongestWaitMs = 15 * 60'000;

    // The wait that follows the given number of wrong codes in a row (0 while under five).
    static qint64 waitAfter(qint64 wrongCount);
    // What is left of the wait now; 0 when a code may be entered. Never more than the longest
    // wait, so a clock set back cannot lengthen it.
    static qint64 remainingMs();
    // A wrong code: counted, and from the fifth on the wait starts.
    static void recordWrong();
    // The right code: the count and the wait are forgotten.
    static void recordRight();
    // The line shown while input waits: "错误次数过多，请在 30 秒后重试", "… 14 分 5 秒后重试".
    static QString waitText(qint64 remainingMs);
};
