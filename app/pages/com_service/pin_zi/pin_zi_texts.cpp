/*
 * Turns numbers, times and names into the Chinese strings shown in the rooms. The functions share
 * no state and can be called in any order.
 */
#include "app/pages/com_service/pin_zi/pin_zi_texts.h"

#include "app/utils/tools_util.h"

#include <QStringList>

QString pinZiShownText(const QString& text, int max)
{
    // The limit counts UTF-16 units and the ellipsis comes on top: with max 5, "abcdefg" becomes
    // "abcde…".
    if (text.size() <= max)
        return text;
    return text.left(max) + QStringLiteral("…");
}

QString PinZiTexts::formatTimestamp(qint64 seconds, const QDateTime& now)
{
    const QDateTime at = QDateTime::fromSecsSinceEpoch(seconds).toLocalTime();
    const QString time = Tools::twoDigits(at.time().hour()) + QLatin1Char(':') + Tools::twoDigits(at.time().minute());
    // Both dates are taken in local time, so the day counts and not the age: at 00:01 on 2 March,
    // a message from 23:59 reads "03月01日 23:59".
    if (at.date() == now.toLocalTime().date())
        return time;
    return Tools::twoDigits(at.date().month()) + QStringLiteral("月") + Tools::twoDigits(at.date().day())
        + QStringLiteral("日 ") + time;
}

QString PinZiTexts::goalText(qint64 goal, bool timeMode)
{
    // A goal of 0 in time mode gives "无限分钟"; 3000 in word mode gives "3000字".
    return (goal == 0 ? QStringLiteral("无限") : QString::number(goal)) +
           (timeMode ? QStringLiteral("分钟") : QStringLiteral("字"));
}

QString PinZiTexts::tileGoalText(qint64 goal, bool timeMode)
{
    return QStringLiteral("拼字目标：") + QString::number(goal) + (timeMode ? QStringLiteral("分钟") : QStringLiteral("字"));
}

QString PinZiTexts::tileUsersText(qint64 online, qint64 current, qint64 max)
{
    // Chained arg() calls fill the lowest placeholder left, so their order must stay online,
    // current, max.
    return QStringLiteral("在线 %1 / %2 / %3 人").arg(online).arg(current).arg(max);
}

QString PinZiTexts::membersText(qint64 current, qint64 max, qint64 online, qint64 ready)
{
    return QStringLiteral("房间成员：%1/%2人，%3人在线，%4人已准备").arg(current).arg(max).arg(online).arg(ready);
}

QString PinZiTexts::invitation(const QString& nickname, const QString& roomName, bool hasPassword,
                               const QString& password)
{
    // The names are joined with + and not arg(), so a "%1" inside a nickname stays literal.
    QString text = nickname + QStringLiteral(" 邀请你来Pennova拼字啦～ 房间名字：") + roomName;
    if (hasPassword)
        text += QStringLiteral("，房间密码：") + password;
    return text;
}

QString PinZiTexts::rules()
{
    // The list is built on the first call and kept; each call joins it anew and ends the text with
    // a newline.
    static const QStringList lines{
        QStringLiteral("Pennova拼字分为两种模式："),
        QStringLiteral("(1) 拼字数，规定一定的目标字数，谁先码够目标字数，谁胜利"),
        QStringLiteral("(2) 拼时间，规定一定的目标时间，时间结束后，谁码的字多，谁胜利"),
        QString(),
        QStringLiteral("其他规则："),
        QStringLiteral("1. 最少需要 2 人，最多 50 人同一房间进行拼字；"),
        QStringLiteral("2. 拼字未开始时，房主可以将指定成员踢出房间；"),
        QStringLiteral("3. 被踢出房间的成员 30 分钟内无法进入同一个房间；"),
        QStringLiteral("4. 所有成员准备之后，房主才能开始拼字；"),
        QStringLiteral("5. 停留 60 分钟还没有开始拼字的房间将自动解散；"),
        QStringLiteral("6. 房主退出房间，房主将自动随机转移给房间内其他成员；"),
        QStringLiteral("7. 房间最后一个成员退出房间，房间将自动解散；"),
        QStringLiteral("8. 拼字只为激励自己码字，没有任何奖惩机制"),
    };
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
