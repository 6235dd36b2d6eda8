// Chapter and volume numbering: the numbers new chapter titles are proposed with.
#include "app/utils/tools_util.h"

#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace {

// isJuan picks the unit, 卷 or 章, only for a title with no number to continue; "第7集" with isJuan
// set still becomes "第8集".
struct PrefixCase {
    const char* title; // UTF-8; nullptr for a null title
    bool isJuan;
    const char* expected;
};

// A null pointer gives a null QString and "" an empty one, so the two can be told apart.
QString q(const char* s)
{
    return s ? QString::fromUtf8(s) : QString();
}

// Twenty digits, one more than the largest signed 64-bit value has, so it cannot be parsed as one.
const std::string twentyNines = "第" + std::string(20, '9') + "章";

TEST(ToolsGenerateNextPrefix, ContinuesTheNumberingInTheSameStyle)
{
    // Zero padding keeps the width, so 0099 gives 0100, while 99 simply grows to 100. Text before
    // the number stays and the title after the unit is dropped. 两 is read as two but written back
    // as 二, so 两千 is followed by 二千零一.
    const PrefixCase cases[] = {
        {"第12章 风起", false, "第13章"},
        {"12章", false, "13章"},
        {"第09章", false, "第10章"},
        {"第099章", false, "第100章"},
        {"第99章", false, "第100章"},
        {"第0章", false, "第1章"},
        {"第3卷", false, "第4卷"},
        {"第12回", false, "第13回"},
        {"第7集", true, "第8集"},
        {"第十章", false, "第十一章"},
        {"第十九章", false, "第二十章"},
        {"第九十九章", false, "第一百章"},
        {"第两千章", false, "第二千零一章"},
        {"第零章", false, "第一章"},
        {"第一百一十章", false, "第一百一十一章"},
        {"十字军第三章", false, "十字军第四章"},
        {"第9999章", false, "第10000章"},
        {"第0099节", false, "第0100节"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tools::generateNextPrefix(q(c.title), c.isJuan), q(c.expected)) << c.title;
}

TEST(ToolsGenerateNextPrefix, StartsAtOneWhenThereIsNothingToContinue)
{
    // Each of these has no number the prefix pattern accepts. "第一万章" is among them although
    // getChapterNum reads it as 10000, so the two must not be assumed to accept the same titles.
    const char* titles[] = {"序章", "第5话", "第 12 章", "2023年第5章", "第一万章", ""};
    for (const char* t : titles) {
        EXPECT_EQ(Tools::generateNextPrefix(q(t)), q("第1章")) << t;
        EXPECT_EQ(Tools::generateNextPrefix(q(t), true), q("第1卷")) << t;
    }
    EXPECT_EQ(Tools::generateNextPrefix(QString()), q("第1章"));
    EXPECT_EQ(Tools::generateNextPrefix(QString(), true), q("第1卷"));
}

TEST(ToolsGenerateNextPrefix, RobustnessDigitsTooLongFor64BitsCountAsOne)
{
    // The unreadable number counts as 1, and its successor is 2.
    EXPECT_EQ(Tools::generateNextPrefix(QString::fromStdString(twentyNines)), q("第2章"));
    // The largest 64-bit value still fits; its successor is written without overflow.
    EXPECT_EQ(Tools::generateNextPrefix(q("第9223372036854775807章")), q("第9223372036854775808章"));
}

TEST(ToolsGenerateNextPrefix, RobustnessHugeChineseNumeralsDoNotOverflow)
{
    // Saturates instead of wrapping into a negative number (which would write nothing).
    const QString next = Tools::generateNextPrefix(q("第千千千千千千千千千千千千千千千千千千千千千千千章"));
    EXPECT_TRUE(next.startsWith(q("第"))) << next.toStdString();
    // The exact number is left open. More than three characters means at least two numerals
    // between 第 and 章, so a result with nothing written would fail.
    EXPECT_GT(next.size(), 3);
}

TEST(ToolsGenerateLastPrefix, CountsDownButNeverBelowOne)
{
    // Counting down stops at 1, and 0 is raised to 1. Padding is kept, as 010 gives 009, and a
    // title without a number gets "第1章".
    const PrefixCase cases[] = {
        {"第5章", false, "第4章"},
        {"第1章", false, "第1章"},
        {"第0章", false, "第1章"},
        {"第010章", false, "第009章"},
        {"第001章", false, "第001章"},
        {"第十一章", false, "第十章"},
        {"第一章", false, "第一章"},
        {"第3卷", false, "第2卷"},
        {"楔子", false, "第1章"},
        {"", false, "第1章"},
        {"第一百章", false, "第九十九章"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tools::generateLastPrefix(q(c.title)), q(c.expected)) << c.title;
}

TEST(ToolsGetChapterNum, ReadsArabicAndChineseNumbers)
{
    EXPECT_EQ(Tools::getChapterNum(q("第12章")), 12);
    EXPECT_EQ(Tools::getChapterNum(q("第十二章")), 12);
    EXPECT_EQ(Tools::getChapterNum(q("第十万章")), 100000);
    EXPECT_EQ(Tools::getChapterNum(q("第一万章")), 10000); // the long pattern knows 万 and 亿
    EXPECT_EQ(Tools::getChapterNum(q("序章")), std::nullopt);
    // The second argument, 1 by default, stands in for a number that is present but too large. A
    // title without any number gives nullopt instead, as "序章" does above.
    EXPECT_EQ(Tools::getChapterNum(QString::fromStdString(twentyNines)), 1);
    EXPECT_EQ(Tools::getChapterNum(QString::fromStdString(twentyNines), 7), 7);
    EXPECT_EQ(Tools::getChapterNum(QString::fromStdString(twentyNines), std::nullopt), std::nullopt);
}

TEST(ToolsExtractChapterNumberString, TakesOnlyANumberAtTheStart)
{
    // The result is the number as written, so 十二 stays Chinese. nullptr marks titles where none is
    // expected, including one whose number comes only after other text.
    const std::pair<const char*, const char*> cases[] = {
        {"第12章 风", "12"}, {"12章", "12"}, {"第十二章", "十二"}, {"卷一", nullptr},
        {"序章", nullptr},   {"上卷第三章", nullptr}, {"", nullptr},
    };
    for (const auto& [title, expected] : cases) {
        const auto got = Tools::extractChapterNumberString(q(title));
        // q(nullptr) would give an optional holding a null string, which is not equal to nullopt,
        // so the two cases are compared separately.
        if (expected)
            EXPECT_EQ(got, std::optional<QString>(q(expected))) << title;
        else
            EXPECT_EQ(got, std::nullopt) << title;
    }
}

TEST(ToolsChineseNumerals, NumberToChinese)
{
    // A run of zeros inside a number is written as one 零 and trailing zeros are not written: 10001
    // is 一万零一, 12000 is 一万二千. A leading ten drops its 一, as in 十五 and 十万, but keeps it after a
    // higher digit, as in 一百一十.
    const std::pair<qint64, const char*> cases[] = {
        {0, "零"},          {1, "一"},            {10, "十"},           {11, "十一"},
        {15, "十五"},       {20, "二十"},         {105, "一百零五"},     {110, "一百一十"},
        {1005, "一千零五"}, {1011, "一千零一十一"}, {10000, "一万"},      {10001, "一万零一"},
        {10100, "一万零一百"}, {12000, "一万二千"}, {100000, "十万"},     {1020000, "一百零二万"},
        {100000001, "一亿零一"}, {100010000, "一亿零一万"}, {2001, "二千零一"},
        {999999999999, "九千九百九十九亿九千九百九十九万九千九百九十九"},
    };
    for (const auto& [n, expected] : cases)
        EXPECT_EQ(Tools::numberToChinese(n), q(expected)) << n;
    EXPECT_EQ(Tools::numberToChinese(-5), QString());
}

TEST(ToolsChineseNumerals, ChineseToNumber)
{
    // Digits without a unit between them replace one another, so 一二三 reads as 3. An empty text is
    // 0, not a failure.
    const std::pair<const char*, qint64> cases[] = {
        {"十", 10},       {"十五", 15},     {"二十", 20},          {"两千", 2000},
        {"一百零五", 105}, {"三千零二十", 3020}, {"一万", 10000},     {"十万", 100000},
        {"一万零一", 10001}, {"一亿二千万", 120000000}, {"一二三", 3}, {"一亿零一", 100000001},
        {"零", 0},        {"", 0},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Tools::chineseToNumber(q(text)), expected) << text;
}

TEST(ToolsChineseNumerals, RoundTripBelowTenToTheTwelfth)
{
    for (qint64 n : {1LL, 9LL, 19LL, 101LL, 1001LL, 10010LL, 110000LL, 20000001LL, 300000000000LL,
                     123456789012LL, 100000000000LL, 100001000LL}) {
        EXPECT_EQ(Tools::chineseToNumber(Tools::numberToChinese(n)), n) << n;
    }
}

// 「一万亿零一亿」 (1000100000000) once read as the largest 64-bit value: every 亿 multiplied the
// whole number before it, the earlier 万亿 part included.
TEST(ToolsChineseNumerals, WanYiFollowedByYiNoLongerSaturates)
{
    // Each 亿 part is worked out by itself and then added: 一万亿零一亿 is 10000 × 10^8 plus 1 × 10^8, or
    // 1000100000000. The last row is exactly the largest 64-bit value.
    const std::pair<const char*, qint64> cases[] = {
        {"一万亿零一亿", 1000100000000LL},
        {"一亿亿", 10000000000000000LL},
        {"一亿亿零一万亿", 10001000000000000LL},
        {"五万亿三亿", 5000300000000LL},
        {"九百二十二亿亿三千三百七十二万亿零三百六十八亿五千四百七十七万五千八百零七", 9223372036854775807LL},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Tools::chineseToNumber(q(text)), expected);
        // The same numeral inside a title must also get through the title pattern whole, repeated
        // units included.
        EXPECT_EQ(Tools::getChapterNum(q("第") + q(text) + q("章")), expected);
    }
}

TEST(ToolsChineseNumerals, RoundTripOverTheWholeRangeAndAnExplicitFailureBeyond)
{
    std::vector<qint64> values = {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max() - 1};
    // every single digit at every place, and every pair of places: the zero runs across group
    // borders that the group words must survive
    qint64 power = 1;
    std::vector<qint64> powers;
    for (int place = 0; place < 19; ++place) {
        powers.push_back(power);
        for (qint64 d = 1; d <= 9; ++d)
            values.push_back(d * power);
        // 10^18 is the last power of ten that fits, and nine times it still does; one more
        // multiplication would overflow a signed integer.
        if (place < 18)
            power *= 10;
    }
    for (qint64 a : powers)
        for (qint64 b : powers)
            if (a > b)
                values.push_back(a + b);
    std::mt19937_64 random(40);
    // Shifting by 1 to 63 bits clears the sign bit, so no value is negative, and spreads the
    // values over all magnitudes down to 0 and 1.
    for (int i = 0; i < 20000; ++i)
        values.push_back(qint64(random() >> (1 + random() % 63)));
    for (const qint64 n : values) {
        SCOPED_TRACE(n);
        ASSERT_EQ(Tools::chineseToNumber(Tools::numberToChinese(n)), n) << Tools::numberToChinese(n).toStdString();
    }
    // 923 × 10^16 and 1000 × 10^16 are over the limit of about 922.3 × 10^16, and the last numeral
    // is over it by exactly one.
    for (const char* beyond : {"九百二十三亿亿", "一千亿亿", "九百二十二亿亿三千三百七十二万亿零三百六十八亿五千四百七十七万五千八百零八"}) {
        SCOPED_TRACE(beyond);
        EXPECT_EQ(Tools::chineseToNumber(q(beyond)), std::nullopt);
        // chineseToNumber reports the overflow as nullopt; getChapterNum turns that into its
        // fallback, 1 unless the caller passes something else.
        EXPECT_EQ(Tools::getChapterNum(q("第") + q(beyond) + q("章")), 1);
        EXPECT_EQ(Tools::getChapterNum(q("第") + q(beyond) + q("章"), std::nullopt), std::nullopt);
    }
}

} // namespace
