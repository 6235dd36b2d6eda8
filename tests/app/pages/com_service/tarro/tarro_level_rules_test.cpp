// The pet page's rules: the level and experience texts, the sign-in day rule, how a level answer
// becomes the page's state, the congratulation rule and the reading of a feeding amount.
#include "app/pages/com_service/tarro/tarro_level_rules.h"

#include "app/utils/tools_clock.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The rows sit on both sides of each stage change (9 and 10, 19 and 20, 39 and 40, 79 and 80, 99
// and 100). The number is printed as given: 0 and 150 stay 0 and 150 in the text, while the stage
// name falls back to the first or the last stage.
TEST(TarroLevelRulesTest, TheLevelTextNamesTheStage)
{
    const struct {
        qint64 level;
        QString text;
    } rows[] = {
        {1, u"1 / 100 (鱼苗)"_s},    {9, u"9 / 100 (鱼苗)"_s},     {10, u"10 / 100 (幼鱼)"_s},
        {19, u"19 / 100 (幼鱼)"_s},  {20, u"20 / 100 (亚成鱼)"_s}, {39, u"39 / 100 (亚成鱼)"_s},
        {40, u"40 / 100 (成鱼)"_s},  {79, u"79 / 100 (成鱼)"_s},   {80, u"80 / 100 (大鱼)"_s},
        {99, u"99 / 100 (大鱼)"_s},  {100, u"100 / 100 (鱼王)"_s}, {0, u"0 / 100 (鱼苗)"_s},
        {150, u"150 / 100 (鱼王)"_s},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.level);
        EXPECT_EQ(TarroLevelRules::levelText(row.level), row.text);
    }
}

TEST(TarroLevelRulesTest, TheUserMaySignInOnceALocalDay)
{
    // The zone is fixed because the answer hangs on where midnight lies. At 00:30 in this zone, 20
    // minutes earlier is 00:10 of the same day and one hour earlier is 23:30 of the day before. In
    // UTC both moments fall on 4 March, so a rule comparing UTC days would fail the row for late
    // yesterday.
    const QTimeZone zone(QByteArrayLiteral("Asia/Shanghai"));
    const qint64 now = QDateTime(QDate(2026, 3, 5), QTime(0, 30), zone).toMSecsSinceEpoch();
    // The override takes its time in microseconds, hence the factor of 1000 on a millisecond
    // value.
    ToolsClock::Override clock([now] { return now * 1000; }, zone);
    const qint64 hour = 3'600'000;
    const struct {
        const char* what;
        std::optional<qint64> signGetTime;
        bool canSign;
    } rows[] = {
        {"edge: absent counts as signed in today", std::nullopt, false},
        {"edge: 0 counts as never signed in", 0, true},
        {"nominal: earlier today", now - 20 * 60'000, false},
        {"nominal: late yesterday, local time", now - hour, true},
        {"robustness: a time on a later day", now + 24 * hour, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(TarroLevelRules::canSign(row.signGetTime, now), row.canSign);
    }
}

TEST(TarroLevelRulesTest, ALevelAnswerBecomesThePagesState)
{
    // This noon is in the machine's own zone. A sign-in time equal to now is the same day in
    // whatever zone the rule uses, so the rows need no clock override.
    const qint64 now = QDateTime(QDate(2026, 3, 5), QTime(12, 0)).toMSecsSinceEpoch();
    const struct {
        const char* what;
        TarroLevelResult answer;
        MyTarroState state;
        // Absent values fall back to level 1, food 0 and experience 1 of 1, which fills the bar to
        // 100 percent. A total of 0 or less forces the percentage to 0 instead of dividing, yet
        // the text still shows the raw numbers.
        QString experience;
    } rows[] = {
        {"nominal: every value given",
         {.tarroAge = 12, .tarroExperience = 30, .tarroExperienceTotal = 60, .signGetTime = now, .tarroFood = 8},
         {.canSign = false, .level = 12, .food = 8, .experienceTotal = 60, .experience = 30, .loaded = true, .percent = 50},
         u"30 / 60"_s},
        {"edge: every value absent",
         {},
         {.canSign = false, .level = 1, .food = 0, .experienceTotal = 1, .experience = 1, .loaded = true, .percent = 100},
         u"1 / 1"_s},
        {"edge: a total of 0 gives an empty bar",
         {.tarroExperience = 5, .tarroExperienceTotal = 0, .signGetTime = 0},
         {.canSign = true, .level = 1, .food = 0, .experienceTotal = 0, .experience = 5, .loaded = true, .percent = 0},
         u"5 / 0"_s},
        {"robustness: a negative total gives an empty bar",
         {.tarroExperience = 5, .tarroExperienceTotal = -4, .signGetTime = now},
         {.canSign = false, .level = 1, .food = 0, .experienceTotal = -4, .experience = 5, .loaded = true, .percent = 0},
         u"5 / -4"_s},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const MyTarroState state = TarroLevelRules::stateFrom(row.answer, now);
        EXPECT_EQ(state, row.state);
        EXPECT_EQ(TarroLevelRules::experienceText(state), row.experience);
    }
}

TEST(TarroLevelRulesTest, OnlyARiseOfExactlyOneLevelIsCongratulated)
{
    // The last row guards the arithmetic: the largest value plus one would wrap round to the
    // smallest, so a plain cached + 1 comparison could take this pair for a rise of one level.
    const struct {
        qint64 cached, level;
        bool congratulate;
    } rows[] = {
        {1, 2, true}, {9, 10, true}, {1, 1, false}, {1, 3, false}, {5, 4, false},
        {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.level);
        EXPECT_EQ(TarroLevelRules::isLevelUp(row.cached, row.level), row.congratulate);
    }
    EXPECT_EQ(TarroLevelRules::levelUpText(10), u"恭喜您，Tarro升到10级了！"_s);
}

TEST(TarroLevelRulesTest, AFeedingAmountThatDoesNotParseIsOneGram)
{
    // A gram makes three pellets. Surrounding spaces are accepted and 0 stays 0, but a fraction or
    // a number too large for 64 bits counts as unparsable and gives 1. The largest 64-bit value
    // does parse, so tripling it would overflow; the pellet count stops at 3,000,000 and fits an
    // int.
    const struct {
        QString text;
        qint64 qty;
        int pellets;
    } rows[] = {
        {u"3"_s, 3, 9},
        {u" 7 "_s, 7, 21},
        {u"0"_s, 0, 0},
        {u""_s, 1, 3},
        {u"abc"_s, 1, 3},
        {u"1.5"_s, 1, 3},
        {u"99999999999999999999"_s, 1, 3},
        {u"9223372036854775807"_s, std::numeric_limits<qint64>::max(), 3'000'000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        const qint64 qty = TarroLevelRules::feedAmount(row.text);
        EXPECT_EQ(qty, row.qty);
        EXPECT_EQ(TarroLevelRules::pelletsFor(qty), row.pellets);
    }
    // A negative amount cannot come from the rows above, so it is passed in directly; it gives no
    // pellets.
    EXPECT_EQ(TarroLevelRules::pelletsFor(-5), 0);
}

} // namespace
