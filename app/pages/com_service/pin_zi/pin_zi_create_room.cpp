/*
 * Holds the rules for a new room: check turns the dialog's typed texts into numbers and limits, or
 * into the message of the first broken rule, goal before maximum. The same mode strings select the
 * goal's limits here and the title and hint of the goal row. The mottos and the random pick from
 * them are here as well.
 */
#include "app/pages/com_service/pin_zi/pin_zi_create_room.h"

#include <QRandomGenerator>
#include <optional>

namespace {

// Empty text, text that is no number and a number too large for an int all give nullopt, so
// callers can tell them from a typed 0.
std::optional<int> wholeNumber(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

platform::Result<PinZiRoomRequest> PinZiCreateRoom::check(const PinZiRoomForm& form)
{
    PinZiRoomRequest request;
    request.mode = form.mode.isEmpty() ? kCount : form.mode;
    const std::optional<int> goal = wholeNumber(form.goal);
    if (!goal)
        return platform::Error{QStringLiteral("请输入码字目标")};
    if (request.mode == kCount) {
        // Both ends are allowed: 200 and 20000 pass, 199 and 20001 are refused.
        if (*goal < 200 || *goal > 20000)
            return platform::Error{QStringLiteral("码字目标必须在200～20000字")};
    } else if (*goal < 10 || *goal > 720) {
        return platform::Error{QStringLiteral("码字目标必须在10～720分钟")};
    }
    request.goal = *goal;
    // An emptied maximum becomes 2 instead of an error, whereas a typed "1" is a number and is
    // refused below.
    request.maxUsers = wholeNumber(form.maxUsers).value_or(2);
    if (request.maxUsers < 2 || request.maxUsers > 50)
        return platform::Error{QStringLiteral("最大人数必须在2～50人")};
    request.password = form.password;
    return request;
}

const QStringList& PinZiCreateRoom::mottos()
{
    static const QStringList list{
        QStringLiteral("挑战极限，突破自我"), QStringLiteral("拼尽全力，不留遗憾"), QStringLiteral("每一字，皆是荣光"),
        QStringLiteral("不怕慢，就怕停"),     QStringLiteral("细节决定成败"),     QStringLiteral("今日拼字，明日成王"),
        QStringLiteral("字字珠玑，拼出精彩"), QStringLiteral("努力不止于此"),     QStringLiteral("胜负只差一字"),
        QStringLiteral("咬文嚼字，勇往直前"), QStringLiteral("拼一拼，未来可期"), QStringLiteral("心静如水，字如飞"),
        QStringLiteral("一拼到底，绝不放弃"), QStringLiteral("字字为王，步步登顶"), QStringLiteral("用智慧战胜对手"),
        QStringLiteral("拼字如棋，步步为营"), QStringLiteral("不畏强敌，拼出风采"), QStringLiteral("知识加持，所向披靡"),
        QStringLiteral("拼出风采，赢得喝彩"), QStringLiteral("万丈高楼起于一字"),
    };
    return list;
}

QString PinZiCreateRoom::pickMotto(QRandomGenerator& random)
{
    // bounded excludes its upper limit, so the index stays within 0 to size - 1; the list must not
    // be empty.
    return mottos().at(int(random.bounded(quint32(mottos().size()))));
}

QString PinZiCreateRoom::goalTitle(const QString& mode)
{
    return mode == kTime ? QStringLiteral("拼字目标(分钟)") : QStringLiteral("拼字目标(字)");
}

QString PinZiCreateRoom::goalHint(const QString& mode)
{
    return mode == kTime ? QStringLiteral("10～720分钟") : QStringLiteral("200～20000字");
}
