#pragma once
// Error texts of remote stores as the user sees them: the user info of any address, header lines
// and tokens are cut out, so a toast never shows a password or a credential.
#include <QString>

class RemoteFailureText {
public:
    static QString clean(const QString& text);
};
