#pragma once
// The product's own addresses and numbers that screens show or open: kept in one place so that a
// change of site or group reaches every screen that names them.
#include <QString>

struct ProductLinks {
    // The download page of the product (desktop and mobile), also in the recommendation text.
    static inline const QString downloadPage = QStringLiteral("https://www.pennova.cn/download");
    // The user agreement, opened from the settings tab (the privacy policy is a web page of
    // WebPages, shared with the login pages).
    static inline const QString agreementPage = QStringLiteral("https://www.pennova.cn/agreement");
    // The users' chat group copied when the server lists none.
    static inline const QString builtInQqGroup = QStringLiteral("826403617");
};
