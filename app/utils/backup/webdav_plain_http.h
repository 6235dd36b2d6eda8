#pragma once
// A WebDAV address that sends the password unencrypted: plain "http://" to a host other than this
// machine. The user confirms such an address once on this device (kept per address, never
// exported with the settings); until then sync and the connection test refuse it.
#include <QString>
#include <QUrl>

class WebDavPlainHttp {
public:
    static inline const QString kConfirmedKey = QStringLiteral("sp_key_of_webdav_plain_http_confirmed");

    // True for "http://" to any host but 127.0.0.1, ::1 and localhost.
    static bool needsConfirm(const QUrl& address);
    static bool isConfirmed(const QUrl& address);
    // Remembers the confirmation for this address (scheme, host, port and path; no user info).
    static bool confirm(const QUrl& address);
    // needsConfirm and not confirmed.
    static bool isRefused(const QUrl& address) { return needsConfirm(address) && !isConfirmed(address); }
    // What sync and the connection test say when they refuse an unconfirmed address.
    static QString refusalMessage();
    // The text shown in the confirmation.
    static QString confirmQuestion();
};
