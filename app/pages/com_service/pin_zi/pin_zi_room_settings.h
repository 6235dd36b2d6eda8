#pragma once
// What the create dialog remembers for the next room: the mode, the goal and the maximum in the
// preferences, the password in the credential store (PinZiPassword).
#include <QString>
#include <optional>

struct PinZiRoomDefaults {
    QString mode;                 // "count" when none was stored
    std::optional<qint64> goal;
    std::optional<qint64> maxUsers;
    QString password;             // empty when none
};

class PinZiRoomSettings {
public:
    static inline const QString kMode = QStringLiteral("pin_zi_mode");
    static inline const QString kGoal = QStringLiteral("pin_zi_goal");
    static inline const QString kMaxUsers = QStringLiteral("pin_zi_max_users");

    static PinZiRoomDefaults read();
    // Stores the values of a created room; an empty password forgets the stored one.
    static void store(const QString& mode, int goal, int maxUsers, const QString& password);
};
