/*
 * Checks what the start dialog hands over and measures a running room against it. start() notes
 * the mode's counter in the room, and progressValue() and isComplete() later subtract that note
 * from a fresh reading, so no progress is stored here. progressText() and percent() build on
 * progressValue(), shouldClose() on isComplete(). The word counter is compared as it is, while the
 * two time counters are milliseconds set against a target in minutes.
 */
#include "app/pages/my_book/edit_chapter/dark_room/dark_room_rules.h"

QString DarkRoomRules::modeName(qint64 mode)
{
    switch (mode) {
    case kWords:
        return QStringLiteral("码字字数");
    case kStay:
        return QStringLiteral("停留时长");
    case kActive:
        return QStringLiteral("活跃时长");
    default:
        return {};
    }
}

DarkRoomRules::TargetField DarkRoomRules::targetField(qint64 mode)
{
    // The caps 360 and 20000 are written again as the upper bounds in start(), so a changed range
    // has to be changed in both places.
    if (mode == kStay || mode == kActive)
        return {QStringLiteral("1 ～ 360"), 360, QStringLiteral("分钟")};
    return {QStringLiteral("10 ～ 20000"), 20000, QStringLiteral("字")};
}

qint64 DarkRoomRules::modeOf(const QString& radioValue)
{
    if (radioValue == u"1")
        return kStay;
    if (radioValue == u"2")
        return kActive;
    return kWords;
}

std::variant<DarkRoomTarget, QString> DarkRoomRules::start(const QString& radioValue, const QString& typedTarget) const
{
    struct Row {
        QString missing;
        QString outOfRange;
        qint64 min;
        qint64 max;
    };
    const qint64 mode = modeOf(radioValue);
    const Row row = mode == kWords   ? Row{QStringLiteral("请输入目标字数"),
                                         QStringLiteral("目标字数需要在 10 ～ 20000 之间"), 10, 20000}
                    : mode == kStay ? Row{QStringLiteral("请输入目标停留时长"),
                                          QStringLiteral("目标停留时长需要在 1 ～ 360 之间"), 1, 360}
                                    : Row{QStringLiteral("请输入目标活跃时长"),
                                          QStringLiteral("目标活跃时长需要在 1 ～ 360 之间"), 1, 360};
    bool ok = false;
    // A number too large for qint64 fails to parse as well, so it gets the message for a missing
    // target, as does a typed 0. In the word mode "5" parses and is refused by the range instead.
    qint64 target = typedTarget.trimmed().toLongLong(&ok);
    if (!ok)
        target = 0;
    if (target == 0)
        return row.missing;
    if (target < row.min || target > row.max)
        return row.outOfRange;
    return DarkRoomTarget{mode, counter(mode).value_or(0), target, targetField(mode).unit};
}

std::optional<qint64> DarkRoomRules::counter(qint64 mode) const
{
    const std::function<qint64()>* source = mode == kWords   ? &_counters.visitCount
                                            : mode == kStay   ? &_counters.stayMillis
                                            : mode == kActive ? &_counters.activeMillis
                                                              : nullptr;
    // Calling an empty std::function throws, so a counter that was not supplied is treated like an
    // unknown mode.
    if (!source || !*source)
        return std::nullopt;
    return (*source)();
}

qint64 DarkRoomRules::progressValue(const DarkRoomTarget& room) const
{
    const std::optional<qint64> now = counter(room.mode);
    if (!now)
        return 0;
    const qint64 passed = *now - room.start;
    // Integer division drops the started minute: 90000 ms give 1, so percent() reports 50 for a
    // target of 2 minutes.
    return room.mode == kWords ? passed : passed / kMinuteMs;
}

QString DarkRoomRules::progressText(const DarkRoomTarget& room) const
{
    if (modeName(room.mode).isEmpty())
        return {};
    return QString::number(progressValue(room)) + QStringLiteral(" / ") + QString::number(room.target);
}

bool DarkRoomRules::isComplete(const DarkRoomTarget& room) const
{
    const std::optional<qint64> now = counter(room.mode);
    if (!now)
        return false;
    const qint64 passed = *now - room.start;
    if (room.mode == kWords)
        return passed >= room.target;
    return double(passed) / double(kMinuteMs) >= double(room.target);
}

double DarkRoomRules::percent(const DarkRoomTarget& room) const
{
    // The controller sets the target to 0 when a room closes and still asks for the percent
    // afterwards, so the division needs this guard.
    return room.target > 0 ? double(progressValue(room)) * 100 / double(room.target) : 0;
}

bool DarkRoomRules::shouldClose(const DarkRoomTarget& room, int trigger, bool isOn) const
{
    // isOn has to be tested: a closed room is reset to mode, start and target 0, and a save would
    // find it complete, since a count of 0 already satisfies 0 >= 0.
    return isOn && trigger == room.mode && isComplete(room);
}
