#pragma once
// The password of the last room the user created, kept to pre-fill the next create dialog. It
// lives in the credential store (target "pin_zi_pwd"), never in the preferences file or its backup
// copy. Earlier versions kept it in the preferences in the clear: at start-up such a copy moves
// into the credential store and leaves both files; since it is only a convenience, a copy that the
// credential store cannot take is dropped all the same.
#include "platform/core/result.h"

#include <QString>

class PinZiPassword {
public:
    static inline const QString kKey = QStringLiteral("pin_zi_pwd");

    // The kept password; empty when there is none or the credential store cannot be read.
    static QString read();
    // Keeps the password (empty removes it). Fails with a text for the user when no credential
    // store can be reached.
    static platform::Status write(const QString& password);
    // Start-up: moves a copy in the clear out of the preferences and their backup copy.
    static void moveOutOfPreferences();
};
