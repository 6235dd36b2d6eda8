#pragma once
// The cloud drive's login state as the stored preferences tell it.
#include <QString>
#include <QtGlobal>

class AliYunDiskUtil {
public:
    static inline const QString kLoginTime = QStringLiteral("sp_key_of_aliyun_disk_login_time");
    // A drive login older than this (89 days) must be renewed.
    static constexpr qint64 kLoginValidMs = 7689600000LL;

    // True when a drive login time is stored (not 0).
    static bool isLogin();
    // True when a drive login time is stored and more than 89 days have passed since it.
    static bool isNeedReAuth();
};
