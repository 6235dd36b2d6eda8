// The two counting rules: characters (Unicode categories) and words (ideographs, ASCII letters
// and digits).
#include "app/utils/write_count_util.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

// charCount and textCount hold the results expected from the functions of the same names.
struct CountCase {
    const char* name;
    QString text;
    qint64 charCount;
    qint64 textCount;
};

TEST(WriteTextCountUtil, CountsByTheTwoRules)
{
    // The mixed case shows both rules: 5 letters, a comma, 2 ideographs, a full-width mark and 3
    // digits are 12 characters, while words leave out the two marks and give 10. A surrogate pair
    // is one character, but half a pair is none, and a combining accent adds nothing to its
    // letter. Words accept ideographs from U+4E00 to U+9FA5, so U+9FA6 and full-width digits count
    // as characters alone.
    const CountCase cases[] = {
        {"empty", QString(), 0, 0},
        {"only white space", QStringLiteral("  \u3000\u3000\n\r\n\t\u00A0"), 0, 0},
        {"mixed Latin, Chinese, punctuation", QStringLiteral("Hello, 你好！123"), 12, 10},
        {"ellipsis", QStringLiteral("……"), 2, 0},
        {"curly quotes", QStringLiteral("“”"), 2, 0},
        {"full-width digit", QStringLiteral("\uFF11"), 1, 0},
        {"circled number", QStringLiteral("\u2460"), 1, 0},
        {"emoji (surrogate pair)", QString::fromUtf8("😀"), 1, 0},
        {"e with combining accent", QStringLiteral("e\u0301"), 1, 1},
        {"precomposed e acute", QStringLiteral("\u00E9"), 1, 0},
        {"ideograph above U+9FA5", QStringLiteral("\u9FA6"), 1, 0},
        {"extension B ideograph", QString::fromUtf8("𠀀"), 1, 0},
        {"ideographic zero", QStringLiteral("\u3007"), 1, 0},
        {"range ends", QStringLiteral("\u4E00\u9FA5"), 2, 2},
        {"symbols", QStringLiteral("+$^©"), 4, 0},
        {"format and control", QStringLiteral("\u200B\u200D\u0007"), 0, 0},
        {"private use", QStringLiteral("\uE000"), 0, 0},
        {"lone surrogate", QString(QChar(0xD83D)), 0, 0},
        {"lone low surrogate", QString(QChar(0xDE00)), 0, 0},
        {"high surrogate before a letter", QString(QChar(0xD83D)) + QStringLiteral("a"), 1, 1},
        {"pair after text", QStringLiteral("字") + QString::fromUtf8("😀") + QStringLiteral("字"), 3, 2},
        {"chapter sentence", QStringLiteral("　　他说：“走吧。”\n"), 8, 4},
    };
    for (const auto& c : cases) {
        // Both functions see the same text, so a change to one rule cannot shift the other
        // unnoticed.
        EXPECT_EQ(WriteTextCountUtil::charCount(c.text), c.charCount) << c.name;
        EXPECT_EQ(WriteTextCountUtil::textCount(c.text), c.textCount) << c.name;
    }
}

} // namespace
