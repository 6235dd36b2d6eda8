#include "app/utils/char_advances.h"

#include <algorithm>

namespace char_advances_detail {

constexpr int kPageSize = 256;
// Kerning and ligatures widen a shaped text by a few percent at most, but may narrow a pair such
// as "T," or "AV" by a fifth; letters of Chinese, Japanese and Korean are not kerned (their margin
// covers their fonts' rounding). The slack covers the rounding of a shaped text's advance to
// whole pixels.
constexpr double kWiderMargin = 1.1;
constexpr double kNarrowerMargin = 1.35;
constexpr double kSquareMargin = 1.05;
constexpr double kSlack = 2;

// The scripts whose letters are shaped one to one, each with a letter of it.
constexpr struct {
    QChar::Script script;
    char16_t letter;
} kPlainScripts[] = {
    {QChar::Script_Latin, u'n'},    {QChar::Script_Greek, u'α'},    {QChar::Script_Cyrillic, u'д'},
    {QChar::Script_Han, u'中'},     {QChar::Script_Hiragana, u'あ'}, {QChar::Script_Katakana, u'ア'},
    {QChar::Script_Bopomofo, u'ㄅ'}, {QChar::Script_Hangul, u'한'},
};
// Scripts before this index are kerned.
constexpr int kFirstSquareScript = 3;

// Characters of those categories that shaping draws otherwise than alone: Korean conjoining
// jamo fold into one syllable, the Hangul fillers vanish, and the spaces of set widths (en, em,
// thin, narrow …) take a width of their own where a font lacks them.
bool shapedOtherwise(char16_t c)
{
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0xA960 && c <= 0xA97F) || (c >= 0xD7B0 && c <= 0xD7FF) ||
           c == 0x3164 || c == 0xFFA0 ||
           (QChar::category(c) == QChar::Separator_Space && c != u' ' && c != 0xA0 && c != 0x3000);
}

int scriptIndex(QChar::Script script)
{
    for (int i = 0; i < int(std::size(kPlainScripts)); ++i) {
        if (kPlainScripts[i].script == script)
            return i;
    }
    return -1;
}

constexpr quint64 bit(QChar::Category category) { return quint64(1) << category; }

// Letters, digits, punctuation, math, currency and modifier signs and spaces; not marks, controls,
// format characters (joiners, bidirectional marks, soft hyphens) or other symbols (emoji and
// dingbats, which a colour font may draw).
constexpr quint64 kPlainCategories =
    bit(QChar::Letter_Uppercase) | bit(QChar::Letter_Lowercase) | bit(QChar::Letter_Titlecase) |
    bit(QChar::Letter_Modifier) | bit(QChar::Letter_Other) | bit(QChar::Number_DecimalDigit) |
    bit(QChar::Number_Letter) | bit(QChar::Number_Other) | bit(QChar::Punctuation_Connector) |
    bit(QChar::Punctuation_Dash) | bit(QChar::Punctuation_Open) | bit(QChar::Punctuation_Close) |
    bit(QChar::Punctuation_InitialQuote) | bit(QChar::Punctuation_FinalQuote) | bit(QChar::Punctuation_Other) |
    bit(QChar::Symbol_Math) | bit(QChar::Symbol_Currency) | bit(QChar::Symbol_Modifier) |
    bit(QChar::Separator_Space);

} // namespace char_advances_detail

using namespace char_advances_detail;

static_assert(std::size(kPlainScripts) == CharAdvances::kScripts);

CharAdvances::CharAdvances(const QFont& font) : _metrics(font), _pages(0x10000 / kPageSize) {}

CharAdvances::Char& CharAdvances::read(QChar c) const
{
    std::unique_ptr<Char[]>& page = _pages[c.unicode() / kPageSize];
    if (!page)
        page = std::make_unique<Char[]>(kPageSize);
    Char& kept = page[c.unicode() % kPageSize];
    if (kept.advance >= 0)
        return kept;
    kept.advance = 0;
    if (c.isSurrogate() || !(kPlainCategories & bit(c.category())) || shapedOtherwise(c.unicode()))
        return kept;
    const QChar::Script script = c.script();
    kept.script = qint8(scriptIndex(script));
    // A character no font has is drawn as some font's box, not always the one measured alone.
    kept.plain = (script == QChar::Script_Common || kept.script >= 0) && _metrics.inFontUcs4(c.unicode());
    if (kept.plain)
        kept.advance = float(std::max(0.0, _metrics.horizontalAdvance(c)));
    return kept;
}

float CharAdvances::advanceIn(QChar c, Char& kept, int script) const
{
    if (kept.inScripts < 0) {
        kept.inScripts = qint16(_inScripts.size());
        _inScripts.emplace_back();
        _inScripts.back().fill(-1);
    }
    float& advance = _inScripts[kept.inScripts][script];
    if (advance < 0) {
        const QString letter(QChar(kPlainScripts[script].letter));
        advance = float(std::max(0.0, _metrics.horizontalAdvance(letter + c) - _metrics.horizontalAdvance(letter)));
    }
    return advance;
}

std::optional<bool> CharAdvances::fits(QStringView text, double width) const
{
    // Letters first, with the scripts they hold; then the characters of no script in those.
    double square = 0; // letters of Chinese, Japanese and Korean
    double low = 0;    // the others, at their narrowest
    double high = 0;   // the others, at their widest
    unsigned scripts = 0;
    bool scriptless = false;
    for (const QChar c : text) {
        const Char& one = read(c);
        if (!one.plain)
            return std::nullopt;
        if (one.script >= kFirstSquareScript) {
            square += one.advance;
        } else {
            low += one.advance;
            high += one.advance;
        }
        if (one.script >= 0)
            scripts |= 1u << one.script;
        else
            scriptless = true;
    }
    if (scriptless && scripts != 0) {
        for (const QChar c : text) {
            Char& one = read(c);
            if (one.script >= 0)
                continue;
            float narrowest = one.advance;
            float widest = one.advance;
            for (int script = 0; script < kScripts; ++script) {
                if (scripts & (1u << script)) {
                    const float advance = advanceIn(c, one, script);
                    narrowest = std::min(narrowest, advance);
                    widest = std::max(widest, advance);
                }
            }
            low += narrowest - one.advance;
            high += widest - one.advance;
        }
    }
    if (square * kSquareMargin + high * kWiderMargin + kSlack <= width)
        return true;
    if (square / kSquareMargin + low / kNarrowerMargin - kSlack > width)
        return false;
    return std::nullopt;
}
