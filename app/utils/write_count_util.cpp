/*
 * Counts the characters and words of a text by two independent rules. charCount() goes by Unicode
 * category, taking basic-plane answers from a table built on first use and working out the rest
 * one by one. textCount() needs only range checks on single code units. For "第3章，ok" the first
 * gives 6 and the second 5, since the comma is no word.
 */
#include "app/utils/write_count_util.h"

#include <QChar>
#include <bitset>

namespace write_count_util {

bool countsAsCharacter(char32_t codePoint)
{
    switch (QChar::category(codePoint)) {
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        // Separators, marks, controls, unassigned code points and lone surrogates end up here.
        return false;
    }
}

// The answer for every code point of the basic plane, worked out once: looking up the category
// of each character is most of the time spent counting a long text.
const std::bitset<0x10000>& basicPlaneCharacters()
{
    static const std::bitset<0x10000> table = [] {
        std::bitset<0x10000> counts;
        // The counter is 32 bits wide because a char16_t would wrap to 0 before reaching 0x10000
        // and the loop would not end.
        for (char32_t c = 0; c < 0x10000; ++c)
            counts[c] = countsAsCharacter(c);
        return counts;
    }();
    return table;
}

} // namespace write_count_util

qint64 WriteTextCountUtil::charCount(QStringView text)
{
    const std::bitset<0x10000>& basicPlane = write_count_util::basicPlaneCharacters();
    qint64 count = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = text[i].unicode();
        // A valid pair is joined before its category is looked up: D840 DC00 is U+20000, a letter,
        // and adds one. A high surrogate without its partner falls to the table, which holds false
        // for it.
        if (QChar::isHighSurrogate(unit) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            if (write_count_util::countsAsCharacter(QChar::surrogateToUcs4(unit, text[i + 1].unicode())))
                ++count;
            // Steps over the low half, which was consumed with the high one.
            ++i;
        } else if (basicPlane[unit]) {
            ++count;
        }
    }
    return count;
}

qint64 WriteTextCountUtil::textCount(QStringView text)
{
    qint64 count = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Both halves of a surrogate pair lie outside these ranges, so ideographs beyond the basic
        // plane add nothing here.
        if ((u >= 0x4E00 && u <= 0x9FA5) || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')
            || (u >= u'0' && u <= u'9'))
            ++count;
    }
    return count;
}
