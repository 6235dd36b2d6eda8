#pragma once
// The create dialog's one check: the mode, goal, maximum and password as the dialog holds them
// become either the room to ask the server for or the toast that says what to fix. The dialog and
// the server request stay apart from it, so the rules are tested without a window or a socket.
#include "platform/core/result.h"

#include <QString>
#include <QStringList>

class QRandomGenerator;

// The dialog's values as typed.
struct PinZiRoomForm {
    QString mode;     // "count" or "time"; empty counts as "count"
    QString goal;
    QString maxUsers;
    QString password;
};

// A room the server may be asked for.
struct PinZiRoomRequest {
    QString mode;
    int goal = 0;
    int maxUsers = 2;
    QString password; // empty: none
};

class PinZiCreateRoom {
public:
    static inline const QString kCount = QStringLiteral("count");
    static inline const QString kTime = QStringLiteral("time");

    // The request, or the toast of the first rule the values break.
    static platform::Result<PinZiRoomRequest> check(const PinZiRoomForm& form);

    // The twenty mottos a new room gets one of.
    static const QStringList& mottos();
    static QString pickMotto(QRandomGenerator& random);

    // The goal row's title and hint in a mode.
    static QString goalTitle(const QString& mode);
    static QString goalHint(const QString& mode);
};
