#pragma once
// What the room view's lists show, one value per row, and the list models over them: the members,
// the ranking (live and of the last race) and the chat. A row holds its texts as shown (peer text
// cut by pinZiShownText, the tag and score worded), so two rows that look alike compare equal and
// a new state of the room reports only the rows whose look changed. Tests read the rows through
// the roles below, as the painted delegates do.
#include "app/pages/com_service/pin_zi/entity/chat_message.h"
#include "app/pages/com_service/pin_zi/entity/leaderboard_user.h"
#include "app/pages/com_service/pin_zi/entity/room_user.h"
#include "lumenkit/widgets/list/rv_row_list_model.h"

#include <QColor>
#include <QDateTime>
#include <QVariant>

namespace PinZiRole {
enum : int {
    // Qt::DisplayRole: a member's or ranked author's nickname, a chat message's text.
    Position = Qt::UserRole + 1, // "1", "2", …
    Score,                       // "N字"
    Avatar,                      // the avatar's address as the server gave it
    Online,                      // bool: shows the presence dot green
    Device,                      // "💻" or "📱"
    Tag,                         // "房主", "已准备" or "未准备"
    TagColor,                    // QColor
    Time,                        // a chat message's time label ("" for a system notice)
    Own,                         // bool: the logged-in user's message
    System,                      // bool: the server's notice
    Author,                      // a chat message's author nickname
};
}

struct PinZiMemberItem {
    QString device;
    QString avatar;
    bool online = false;
    QString nickname;
    QString tag;
    QColor tagColor;
    bool owner = false;

    static PinZiMemberItem of(const RoomUser& user);
    QVariant data(int role) const;
    bool operator==(const PinZiMemberItem&) const = default;
};

struct PinZiRankItem {
    int position = 0;
    QString avatar;
    bool online = false;
    QString nickname;
    QString score;

    static PinZiRankItem of(int position, const LeaderboardUser& user);
    QVariant data(int role) const;
    bool operator==(const PinZiRankItem&) const = default;
};

struct PinZiChatItem {
    bool system = false;
    bool own = false;
    QString time;
    QString avatar;
    QString author;
    QString text;

    static PinZiChatItem of(const ChatMessage& message, const QString& selfUserId, const QDateTime& now);
    // The row as a delegate reads it back from the model.
    static PinZiChatItem fromIndex(const QModelIndex& index);
    QVariant data(int role) const;
    bool operator==(const PinZiChatItem&) const = default;
};

using PinZiMemberModel = RvRowListModel<PinZiMemberItem>;
using PinZiRankModel = RvRowListModel<PinZiRankItem>;
using PinZiChatModel = RvRowListModel<PinZiChatItem>;

// The rows of a list, in the list's order (the chat's oldest first, so the newest is the bottom row).
QList<PinZiMemberItem> pinZiMemberItems(const QList<RoomUser>& users);
QList<PinZiRankItem> pinZiRankItems(const QList<LeaderboardUser>& board);
QList<PinZiChatItem> pinZiChatItems(const QList<ChatMessage>& newestFirst, const QString& selfUserId,
                                    const QDateTime& now);
