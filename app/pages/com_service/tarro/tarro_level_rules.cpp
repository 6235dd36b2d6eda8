/*
 * Stateless functions that format the pet page's texts, turn a server answer into MyTarroState and
 * read the feeding amount. The current time is passed in as nowMs, while the time zone is fetched
 * from ToolsClock. stateFrom() relies on canSign() for its sign-in flag, and pelletsFor() accepts
 * whatever feedAmount() returns, negative numbers included.
 */
#include "app/pages/com_service/tarro/tarro_level_rules.h"

#include "app/pages/com_service/tarro/tarro_geometry.h"
#include "app/utils/tools_clock.h"

#include <QDateTime>
#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

QString TarroLevelRules::levelText(qint64 level)
{
    return QString::number(level) + u" / "_s + QString::number(kMaxLevel) + u" ("_s + TarroStage::name(level) + u")"_s;
}

QString TarroLevelRules::experienceText(const MyTarroState& state)
{
    return QString::number(state.experience) + u" / "_s + QString::number(state.experienceTotal);
}

bool TarroLevelRules::canSign(std::optional<qint64> signGetTime, qint64 nowMs)
{
    const qint64 last = signGetTime.value_or(nowMs);
    if (last == 0)
        return true;
    const QTimeZone zone = ToolsClock::timeZone();
    // Calendar dates are compared, not elapsed hours: 23:59 and 00:01 two minutes later count as
    // different days.
    return QDateTime::fromMSecsSinceEpoch(last, zone).date() != QDateTime::fromMSecsSinceEpoch(nowMs, zone).date();
}

MyTarroState TarroLevelRules::stateFrom(const TarroLevelResult& answer, qint64 nowMs)
{
    MyTarroState state;
    state.canSign = canSign(answer.signGetTime, nowMs);
    state.loaded = true;
    state.level = answer.tarroAge.value_or(1);
    state.food = answer.tarroFood.value_or(0);
    state.experienceTotal = answer.tarroExperienceTotal.value_or(1);
    state.experience = answer.tarroExperience.value_or(1);
    // Computed as double, so 1 of 3 gives 33.3 and not 33. With both numbers absent it is 1 of 1,
    // thus 100.
    state.percent = state.experienceTotal >= 1 ? double(state.experience) * 100.0 / double(state.experienceTotal) : 0.0;
    return state;
}

bool TarroLevelRules::isLevelUp(qint64 cachedLevel, qint64 newLevel)
{
    // The bound is tested first because cachedLevel + 1 would overflow at the greatest qint64.
    return cachedLevel < std::numeric_limits<qint64>::max() && newLevel == cachedLevel + 1;
}

QString TarroLevelRules::levelUpText(qint64 level)
{
    return u"恭喜您，Tarro升到"_s + QString::number(level) + u"级了！"_s;
}

qint64 TarroLevelRules::feedAmount(const QString& text)
{
    bool ok = false;
    // " 12 " gives 12; "2.5", empty text and numbers beyond qint64 fail and give 1. "0" and "-5"
    // parse and are returned as they are.
    const qint64 qty = text.trimmed().toLongLong(&ok);
    return ok ? qty : 1;
}

int TarroLevelRules::pelletsFor(qint64 qty)
{
    // Bounded before multiplying: a huge amount must not overflow into a negative count.
    constexpr qint64 kBound = 1'000'000;
    // Negative amounts give 0 pellets, and the most is 3,000,000, which fits an int.
    return int(std::clamp<qint64>(qty, 0, kBound) * kPelletsPerGram);
}
