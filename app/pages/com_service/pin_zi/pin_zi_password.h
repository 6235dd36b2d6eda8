#pragma once
// The password of the last room the user created, kept to pre-fill the next create dialog. It
// lives in the credential store (target "pin_zi_pwd"), never in the preferences file or its backup
// copy. Earlier versions kept it in the preferences in the clear: at start-up such a copy moves
// into the credential store and leaves both files; since it is only a convenience, a copy that the
// credential store cannot take is dropped all the same.
#include <QString>

class PinZiPassword {
public:
    static inline const QString kKey = QStringLiteral("pin_zi_pwd");

    // The kept password as far as this run knows it (the start-up asks the store); empty when there
    // is none or the credential store cannot be read.
    static QString read();
    // Keeps the password (empty removes it), without waiting: when no credential store takes it,
    // it is not remembered, which only costs the next dialog's pre-filled text.
    static void write(const QString& password);
    // Start-up: asks the store for the password and moves a copy in the clear out of the
    // preferences and their backup copy.
    static void moveOutOfPreferences();
};
