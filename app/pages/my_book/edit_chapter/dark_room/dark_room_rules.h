#pragma once
// The dark room's rules, apart from any window: what the start dialog accepts, what it starts
// with, how far the author is and whether the target is reached. The room measures one of three
// counters from the value it had when the room started: what was typed since the editor opened,
// the time spent in the editor while its window was active, or the time of active typing. The
// counters are handed in, so the rules follow whatever drives them (the editor's one-second tick
// and the typing-time tracker, which runs on ToolsClock) and tests drive them the same way.
#include <QString>
#include <functional>
#include <optional>
#include <variant>

// A running dark room: its mode, the counter's value at the start, the target and its unit.
struct DarkRoomTarget {
    qint64 mode = 0;
    qint64 start = 0;
    qint64 target = 0;
    QString unit;
};

class DarkRoomRules {
public:
    static constexpr qint64 kWords = 0;
    static constexpr qint64 kStay = 1;
    static constexpr qint64 kActive = 2;
    static constexpr qint64 kMinuteMs = 60000;
    // The counters as they are now: words or characters typed since the editor opened (as the
    // editor counts), and milliseconds in the editor and of active typing.
    struct Counters {
        std::function<qint64()> visitCount;
        std::function<qint64()> stayMillis;
        std::function<qint64()> activeMillis;
    };

    explicit DarkRoomRules(Counters counters) : _counters(std::move(counters)) {}

    // "码字字数", "停留时长", "活跃时长"; empty for any other mode.
    static QString modeName(qint64 mode);
    // The target field of a mode: its hint, the largest number it takes and its unit.
    struct TargetField {
        QString hint;
        int cap = 0;
        QString unit;
    };
    static TargetField targetField(qint64 mode);
    // The mode a radio value stands for: "1" and "2" as such, anything else the word target.
    static qint64 modeOf(const QString& radioValue);

    // "开始": the room that the chosen mode and the typed target start, or the message that
    // refuses them. The typed text counts as 0 when it is empty or no whole number.
    std::variant<DarkRoomTarget, QString> start(const QString& radioValue, const QString& typedTarget) const;

    // How far the room is: words typed, or whole minutes passed; 0 for an unknown mode.
    qint64 progressValue(const DarkRoomTarget& room) const;
    // "12 / 30": the progress and the target; empty for an unknown mode.
    QString progressText(const DarkRoomTarget& room) const;
    // Whether the target is reached, the minutes counted exactly (the progress shows whole ones).
    bool isComplete(const DarkRoomTarget& room) const;
    // The progress in per cent of the target (not capped at 100); 0 without a target.
    double percent(const DarkRoomTarget& room) const;
    // The judge: the room closes when it is on, the trigger is the one that measures its mode (0 a
    // save, 1 a tick of the editor's timer, 2 a report of the active time) and the target is reached.
    bool shouldClose(const DarkRoomTarget& room, int trigger, bool isOn) const;

private:
    // The counter the mode measures; none for an unknown mode.
    std::optional<qint64> counter(qint64 mode) const;

    Counters _counters;
};
