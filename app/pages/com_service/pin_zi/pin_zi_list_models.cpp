/*
 * Turns the server's users, ranking entries and chat messages into rows of finished text for the
 * list models. The of() functions do the wording and cutting once, data() hands the fields out by
 * role, and the functions at the end convert whole lists in display order. A chat row can also be
 * read back from an index by fromIndex(). A field that a delegate needs must therefore be filled
 * in of() and served in data(), and for chat also be read in fromIndex().
 */
#include "app/pages/com_service/pin_zi/pin_zi_list_models.h"

#include "app/pages/com_service/pin_zi/pin_zi_look.h"
#include "app/pages/com_service/pin_zi/pin_zi_texts.h"

namespace pin_zi_list_models {

constexpr int kNicknameMax = 64;
constexpr int kMessageMax = 2000;

} // namespace pin_zi_list_models

using namespace pin_zi_list_models;

// Ownership is tested before readiness, so an owner who is also ready is tagged as owner. Only the
// value 1 counts as set for either flag.
PinZiMemberItem PinZiMemberItem::of(const RoomUser& user)
{
    PinZiMemberItem item;
    item.device = user.isDesktop() ? QStringLiteral("💻") : QStringLiteral("📱");
    item.avatar = user.avatar;
    item.online = user.isOnline();
    item.nickname = pinZiShownText(user.nickname, kNicknameMax);
    item.owner = user.isOwner == 1;
    if (item.owner) {
        item.tag = QStringLiteral("房主");
        item.tagColor = PinZiLook::kRed;
    } else if (user.ready == 1) {
        item.tag = QStringLiteral("已准备");
        item.tagColor = PinZiLook::kGreen;
    } else {
        item.tag = QStringLiteral("未准备");
        item.tagColor = PinZiLook::kOrange;
    }
    return item;
}

// The owner field has no role, so it can't be read through an index. Unknown roles give an invalid
// QVariant, which views take as "nothing set".
QVariant PinZiMemberItem::data(int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return nickname;
    case Qt::AccessibleTextRole:
        // The explicit QString makes the sum a plain string for QVariant even when + yields a
        // string-builder expression.
        return QString(nickname + QLatin1Char(' ') + tag);
    case PinZiRole::Device:
        return device;
    case PinZiRole::Avatar:
        return avatar;
    case PinZiRole::Online:
        return online;
    case PinZiRole::Tag:
        return tag;
    case PinZiRole::TagColor:
        return tagColor;
    default:
        return {};
    }
}

// The position is the caller's and isn't derived from the score, so equal scores still get
// different numbers. A score of 1200 is shown as "1200字".
PinZiRankItem PinZiRankItem::of(int position, const LeaderboardUser& user)
{
    PinZiRankItem item;
    item.position = position;
    item.avatar = user.avatar;
    item.online = user.isOnline();
    item.nickname = pinZiShownText(user.nickname, kNicknameMax);
    item.score = QString::number(user.score) + QStringLiteral("字");
    return item;
}

QVariant PinZiRankItem::data(int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return nickname;
    case Qt::AccessibleTextRole:
        return QString(QString::number(position) + QLatin1Char(' ') + nickname + QLatin1Char(' ') + score);
    case PinZiRole::Position:
        return QString::number(position);
    case PinZiRole::Avatar:
        return avatar;
    case PinZiRole::Online:
        return online;
    case PinZiRole::Score:
        return score;
    default:
        return {};
    }
}

// A system notice returns early with only its text and flag set, leaving the time, avatar and
// author empty and own false.
PinZiChatItem PinZiChatItem::of(const ChatMessage& message, const QString& selfUserId, const QDateTime& now)
{
    PinZiChatItem item;
    item.text = pinZiShownText(message.message, kMessageMax);
    item.system = message.isSystem();
    if (item.system)
        return item;
    // An empty user id is never one's own. Otherwise, with no user logged in, a message without an
    // id would match the empty selfUserId.
    item.own = !message.userId.isEmpty() && message.userId == selfUserId;
    item.time = PinZiTexts::formatTimestamp(message.timestamp, now);
    item.avatar = message.avatar;
    item.author = pinZiShownText(message.nickname, kNicknameMax);
    return item;
}

// The reverse of data(): a role the model doesn't answer turns into false or an empty string.
PinZiChatItem PinZiChatItem::fromIndex(const QModelIndex& index)
{
    PinZiChatItem item;
    item.system = index.data(PinZiRole::System).toBool();
    item.own = index.data(PinZiRole::Own).toBool();
    item.time = index.data(PinZiRole::Time).toString();
    item.avatar = index.data(PinZiRole::Avatar).toString();
    item.author = index.data(PinZiRole::Author).toString();
    item.text = index.data(Qt::DisplayRole).toString();
    return item;
}

QVariant PinZiChatItem::data(int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return text;
    case Qt::AccessibleTextRole:
        return system ? text : QString(time + QLatin1Char(' ') + author + QLatin1Char(' ') + text);
    case PinZiRole::System:
        return system;
    case PinZiRole::Own:
        return own;
    case PinZiRole::Time:
        return time;
    case PinZiRole::Avatar:
        return avatar;
    case PinZiRole::Author:
        return author;
    default:
        return {};
    }
}

QList<PinZiMemberItem> pinZiMemberItems(const QList<RoomUser>& users)
{
    QList<PinZiMemberItem> items;
    items.reserve(users.size());
    for (const RoomUser& user : users)
        items.append(PinZiMemberItem::of(user));
    return items;
}

QList<PinZiRankItem> pinZiRankItems(const QList<LeaderboardUser>& board)
{
    QList<PinZiRankItem> items;
    items.reserve(board.size());
    // Positions count from 1 in the order given; the board isn't sorted here.
    for (int i = 0; i < board.size(); ++i)
        items.append(PinZiRankItem::of(i + 1, board.at(i)));
    return items;
}

// Walks the list backwards, so newest-first m3, m2, m1 becomes the rows m1, m2, m3. One "now"
// serves the whole list, so its time labels refer to the same moment.
QList<PinZiChatItem> pinZiChatItems(const QList<ChatMessage>& newestFirst, const QString& selfUserId,
                                    const QDateTime& now)
{
    QList<PinZiChatItem> items;
    items.reserve(newestFirst.size());
    for (auto it = newestFirst.crbegin(); it != newestFirst.crend(); ++it)
        items.append(PinZiChatItem::of(*it, selfUserId, now));
    return items;
}
