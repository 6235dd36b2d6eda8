/*
 * Checks the filters that correct text while it is edited and the helper that replaces a field's
 * text and places its caret. Every edit is a pair of values, before and after; a formatter returns
 * the value to keep, which may be the new one, a corrected one, or the old one when the edit is
 * refused. Typing is simulated as one edit per character and pasting as a single edit, and the two
 * can end differently for the same characters. Carets are compared too, since a shortened text
 * must not keep a caret beyond its end.
 */
#include "lumenkit/utils/text_filed_utils.h"
#include "lumenkit/utils/text_input_format_utils.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"

#include <gtest/gtest.h>

namespace {

// Types each character at the end of the text, as a user would, through the formatter list.
QString typeInto(const RvTextInputFormatters& formatters, const QString& keys, QString text = QString())
{
    // Each edit starts from what the formatters left of the previous one, so a refused character
    // is gone and the next key is added to the accepted text.
    for (QChar key : keys) {
        RvTextEditingValue before{text, RvTextSelection::collapsed(int(text.size())), {}};
        RvTextEditingValue after{text + key, RvTextSelection::collapsed(int(text.size()) + 1), {}};
        text = rvApplyFormatters(formatters, before, after).text;
    }
    return text;
}

// The whole insertion reaches the formatters once, so a rule that repairs one character per edit
// acts only once on it.
RvTextEditingValue paste(const RvTextInputFormatters& formatters, const QString& into, const QString& pasted)
{
    RvTextEditingValue before{into, RvTextSelection::collapsed(int(into.size())), {}};
    RvTextEditingValue after{into + pasted, RvTextSelection::collapsed(int(into.size() + pasted.size())), {}};
    return rvApplyFormatters(formatters, before, after);
}

struct TypingCase {
    const char* name;
    const char* keys;
    const char* expected;
};

} // namespace

TEST(TextInputFormatUtilsTest, IntegerKeepsDigitsAndDropsOneLeadingZero)
{
    const TypingCase cases[] = {
        {"leading zero goes", "05", "5"},
        {"a lone zero stays", "0", "0"},
        {"letters and signs never appear", "1a-2+.b3", "123"},
        {"a tenth digit is refused", "1234567890", "123456789"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(typeInto(TextInputFormatUtils::integer(), QString::fromUtf8(c.keys)), QString::fromUtf8(c.expected))
            << c.name;
    // A refused edit returns the old value whole, so the caret is back at 9 and not at the 10 the
    // edit asked for.
    const auto refused = paste(TextInputFormatUtils::integer(), QStringLiteral("123456789"), QStringLiteral("9"));
    EXPECT_EQ(refused.selection, RvTextSelection::collapsed(9));
    // One leading zero is dropped per edit, so pasting "007" leaves "07"; typed key by key, the
    // zeros would go one at a time.
    EXPECT_EQ(paste(TextInputFormatUtils::integer(), QString(), QStringLiteral("007")).text, QStringLiteral("07"));
}

TEST(TextInputFormatUtilsTest, DecimalLimitsDotsAndPlaces)
{
    // A refusal costs only its own key. In "1.2.3" the second dot is dropped and the 3 still
    // lands, giving "1.23"; in "1234567890.1" the 0 is refused, but the dot and the 1 after it are
    // accepted.
    const TypingCase cases[] = {
        {"a leading dot is removed", ".5", "5"},
        {"0.5 stays", "0.5", "0.5"},
        {"00.5 becomes 0.5", "00.5", "0.5"},
        {"four places are accepted", "1.2345", "1.2345"},
        {"a fifth place is refused", "1.23456", "1.2345"},
        {"a second dot is refused", "1.2.3", "1.23"},
        {"a tenth digit before the dot is refused", "1234567890.1", "123456789.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(typeInto(TextInputFormatUtils::decimal(), QString::fromUtf8(c.keys)), QString::fromUtf8(c.expected))
            << c.name;
}

TEST(TextInputFormatUtilsTest, MaxInterClampsAtTheMaximum)
{
    EXPECT_EQ(typeInto(TextInputFormatUtils::maxInter(100), QStringLiteral("99")), QStringLiteral("99"));
    EXPECT_EQ(typeInto(TextInputFormatUtils::maxInter(100), QStringLiteral("100")), QStringLiteral("100"));
    // The edit would make 150, which is over the maximum, so the text becomes "100" with the caret
    // at its end. Refusing the edit would have left "15".
    const auto clamped = paste(TextInputFormatUtils::maxInter(100), QStringLiteral("15"), QStringLiteral("0"));
    EXPECT_EQ(clamped.text, QStringLiteral("100"));
    EXPECT_EQ(clamped.selection, RvTextSelection::collapsed(3));
    EXPECT_EQ(typeInto(TextInputFormatUtils::maxInter(100), QString()), QString());
    // This filter only removes what is not a digit; unlike integer() it keeps a leading zero.
    EXPECT_EQ(typeInto(TextInputFormatUtils::numbers(), QStringLiteral("0a7")), QStringLiteral("07"));
}

TEST(FilteringTextInputFormatterTest, SelectionFollowsTheRemovedText)
{
    auto digits = FilteringTextInputFormatter::allow(QRegularExpression(QStringLiteral("[0-9]")));
    // "1a2b|3": the caret after "b" lands after "2".
    const RvTextEditingValue edited{QStringLiteral("1a2b3"), RvTextSelection::collapsed(4), {}};
    // The caret moves back by the number of characters removed before it: "a" and "b" lie before
    // position 4, so it ends at 2.
    const auto kept = digits->formatEditUpdate({}, edited);
    EXPECT_EQ(kept.text, QStringLiteral("123"));
    EXPECT_EQ(kept.selection, RvTextSelection::collapsed(2));
    // The line break is removed, not turned into a space, so the caret goes from 3 to 2.
    const auto lines = FilteringTextInputFormatter::singleLine()->formatEditUpdate(
        {}, {QStringLiteral("a\nb"), RvTextSelection::collapsed(3), {}});
    EXPECT_EQ(lines.text, QStringLiteral("ab"));
    EXPECT_EQ(lines.selection, RvTextSelection::collapsed(2));
}

TEST(LengthLimitingTextInputFormatterTest, CutsLongEditsAndRefusesWhenFull)
{
    LengthLimitingTextInputFormatter six(6);
    // The text before was still under the limit, so as much of the insertion as fits is kept: ten
    // characters are cut to six and the caret is pulled back to 6.
    const auto cut = six.formatEditUpdate({QStringLiteral("ab"), RvTextSelection::collapsed(2), {}},
                                          {QStringLiteral("ab12345678"), RvTextSelection::collapsed(10), {}});
    EXPECT_EQ(cut.text, QStringLiteral("ab1234"));
    EXPECT_EQ(cut.selection, RvTextSelection::collapsed(6));
    // The text was already full, so the whole edit is refused. Cutting the end instead would give
    // "abcXde" and lose the user's last character.
    const auto full = six.formatEditUpdate({QStringLiteral("abcdef"), RvTextSelection::collapsed(3), {}},
                                           {QStringLiteral("abcXdef"), RvTextSelection::collapsed(4), {}});
    EXPECT_EQ(full.text, QStringLiteral("abcdef"));
    // Characters, not code units: an emoji counts once.
    EXPECT_EQ(LengthLimitingTextInputFormatter::characterCount(QString::fromUcs4(U"a\U0001F600b")), 3);
}

TEST(TextFiledUtilTest, SetValuePlacesTheCaret)
{
    RvTextEditingController controller(QStringLiteral("abcdef"));
    controller.setSelection(RvTextSelection::collapsed(5));
    // With neither option set the caret goes to the end; keepOffset reuses the caret from before
    // the call, and offset gives a position outright. Both are limited to the length of the new
    // text. No row sets the two together, so their precedence is not fixed here.
    struct {
        const char* name;
        bool keepOffset;
        std::optional<int> offset;
        const char* text;
        int caret;
    } cases[] = {
        {"end by default", false, std::nullopt, "第1卷", 3},
        {"kept offset beyond the end goes to the end", true, std::nullopt, "ab", 2},
        {"offset beyond the text goes to the end", false, 9, "abc", 3},
        {"offset inside the text", false, 1, "abc", 1},
    };
    for (const auto& c : cases) {
        // Every case starts again with the caret at 5, which is why the kept offset in the "ab"
        // row is cut to 2.
        controller.setValue({QStringLiteral("abcdef"), RvTextSelection::collapsed(5), {}});
        TextFiledUtil::setValue(&controller, QString::fromUtf8(c.text), c.keepOffset, c.offset);
        EXPECT_EQ(controller.text(), QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(controller.selection(), RvTextSelection::collapsed(c.caret)) << c.name;
    }
    // Here the old caret fits inside the new text, so it must stay at 2 and not jump to the end at
    // 6.
    controller.setValue({QStringLiteral("abcdef"), RvTextSelection::collapsed(2), {}});
    TextFiledUtil::setValue(&controller, QStringLiteral("xyzxyz"), true);
    EXPECT_EQ(controller.selection(), RvTextSelection::collapsed(2));
}
