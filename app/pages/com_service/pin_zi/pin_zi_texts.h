#pragma once
// The writing rooms' shown texts that follow a rule: a chat message's time label, the goal, the
// members line, the invitation copied for sharing and the rules. Pure, so tests pin them without
// a window.
#include <QDateTime>
#include <QString>

// Peer text as shown: at most `max` characters, cut with an ellipsis (a huge nickname or message
// from the server must not stall the layout).
QString pinZiShownText(const QString& text, int max);

class PinZiTexts {
public:
    // A chat message's time label: "HH:mm" on the day of `now`, else "MM月dd日 HH:mm", in local time.
    static QString formatTimestamp(qint64 seconds, const QDateTime& now);
    // The room view's goal: the goal or "无限" for 0, then "分钟" in time mode, else "字".
    static QString goalText(qint64 goal, bool timeMode);
    // A room tile's goal line: the number as it is (0 too).
    static QString tileGoalText(qint64 goal, bool timeMode);
    // A tile's head count: "在线 online / current / max 人".
    static QString tileUsersText(qint64 online, qint64 current, qint64 max);
    // The room view's members line.
    static QString membersText(qint64 current, qint64 max, qint64 online, qint64 ready);
    // The invitation: who invites, the room's name and, for a room with a password, the password.
    static QString invitation(const QString& nickname, const QString& roomName, bool hasPassword,
                              const QString& password);
    static QString rules();
};
