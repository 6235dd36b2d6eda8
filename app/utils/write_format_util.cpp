/*
 * Typesets chapter text and answers the punctuation questions of the typing rules. The text
 * version of autoFormat() splits the text into lines, cleans each one and joins them again; the
 * settings version only resolves the options, calls it and shows a toast. The pair lookups all
 * read one table, so a new pair added there reaches every one of them except
 * isPairCharRightSingleKey(), which has its own short list.
 */
#include "app/utils/write_format_util.h"

#include "app/config/app_settings.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/utils/toast_util.h"

#include <QRegularExpression>
#include <QStringList>
#include <array>
#include <utility>

namespace write_format_util {

struct PairChars {
    char16_t left;
    char16_t right;
};

// The straight quotes ' and " stand on both sides, so they are left and right marks at once. Each
// mark occurs only once per side, which makes the first match the only one.
constexpr std::array<PairChars, 12> kPairs{{
    {u'(', u')'},
    {u'\'', u'\''},
    {u'\u201C', u'\u201D'},
    {u'"', u'"'},
    {u'\uFF08', u'\uFF09'},
    {u'[', u']'},
    {u'\u300C', u'\u300D'},
    {u'{', u'}'},
    {u'\uFF5B', u'\uFF5D'},
    {u'\u3010', u'\u3011'},
    {u'\u300A', u'\u300B'},
    {u'<', u'>'},
}};

// After these no full stop is added when the author presses Enter.
constexpr std::u16string_view kNoJuHaoAfter =
    u")',\uFF0C\u3001\uFF1A:-\u2014\u201D\u201C\"\uFF09]\u300D}\uFF5D\u3011\u300B>./\u3002\uFF1F?!\uFF01;\uFF1B"
    u"\u2018\u2019 \u3000\n\u2026";

constexpr std::u16string_view kIndentChars = u" \t\u00A0\u3000\u00B7";

bool isSingleUnit(const QString& s)
{
    // Counts UTF-16 units, so an empty string and a character outside the basic plane both fail.
    return s.size() == 1;
}

bool isBlankLine(const QString& line)
{
    QString rest = line;
    rest.remove(QChar(0x3000));
    return rest.trimmed().isEmpty();
}

QString spaceChineseAndLatin(QString paragraph)
{
    static const QRegularExpression chineseThenLatin(QStringLiteral("([\\x{4e00}-\\x{9fa5}]+)([0-9a-zA-Z]+)"));
    static const QRegularExpression latinThenChinese(QStringLiteral("([0-9a-zA-Z]+)([\\x{4e00}-\\x{9fa5}]+)"));
    // Two passes are needed because each pattern sees one direction only: "第3章" becomes "第 3章",
    // then "第 3 章". Text that is already spaced no longer matches, so a second run adds nothing.
    paragraph.replace(chineseThenLatin, QStringLiteral("\\1 \\2"));
    paragraph.replace(latinThenChinese, QStringLiteral("\\1 \\2"));
    return paragraph;
}

} // namespace write_format_util

using namespace write_format_util;

QString WriteFormatUtil::autoFormat(const QString& text, const Options& options)
{
    QString normalized = text;
    // Without this, splitting at \n would leave a \r at the end of each Windows line.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const int n = options.emptyLines;

    QStringList paragraphs;
    for (const QString& line : normalized.split(u'\n')) {
        // From 0 upwards the old blank lines are dropped, and the gaps come from the join below
        // alone. Below 0 they stay as paragraphs of their own.
        if (n < 0 || !isBlankLine(line))
            paragraphs << line;
    }

    static const QString indent = QStringLiteral("\u3000\u3000");
    for (QString& p : paragraphs) {
        // The old indent goes first, so formatting a text twice does not pile up indents.
        p.remove(0, getIndent(p, p.size()).size());
        if (options.indent)
            p.prepend(indent);
        // Must run before the Chinese-Latin spacing, or it would delete the spaces added there.
        // The new indent survives because it consists of U+3000, not ASCII spaces.
        if (options.removeSpace)
            p.remove(u' ');
        if (options.chEnSpace)
            p = spaceChineseAndLatin(p);
    }

    // One newline ends the paragraph and n more make the blank lines: 0 gives "\n", 2 gives
    // "\n\n\n". A negative n also gives a single newline.
    const QString between = QString(1 + std::max(n, 0), u'\n');
    return paragraphs.join(between);
}

QString WriteFormatUtil::autoFormat(const AppSettings& settings, const QString& text, std::optional<int> customEmptyLine,
                                    std::optional<bool> customAutoIndent, std::optional<bool> customAutoRemoveSpace,
                                    std::optional<bool> customAutoChEnSpace)
{
    Options options;
    options.emptyLines = customEmptyLine.value_or(int(settings.formatLines()));
    // The conditional form reads the stored preference only when the caller gave no value;
    // value_or() above evaluates its fallback every time.
    options.indent = customAutoIndent ? *customAutoIndent : WriteSpUtil::isFormatIndent();
    options.removeSpace = customAutoRemoveSpace ? *customAutoRemoveSpace : WriteSpUtil::isAutoRemoveSpace();
    options.chEnSpace = customAutoChEnSpace ? *customAutoChEnSpace : WriteSpUtil::isAutoChEnSpace();
    const QString formatted = autoFormat(text, options);
    RvToast::showNormal(QStringLiteral("一键排版完成"));
    return formatted;
}

QString WriteFormatUtil::getIndent(const QString& text, qsizetype count)
{
    // A count past the end is cut to the text length, and a count of 0 or less gives an empty
    // result.
    const qsizetype limit = std::min(count, text.size());
    qsizetype i = 0;
    while (i < limit && kIndentChars.find(text.at(i).unicode()) != std::u16string_view::npos)
        ++i;
    return text.left(i);
}

bool WriteFormatUtil::isPairCharLeft(const QString& s)
{
    return isSingleUnit(s)
           && std::any_of(kPairs.begin(), kPairs.end(), [&](const PairChars& p) { return p.left == s.at(0).unicode(); });
}

bool WriteFormatUtil::isPairCharRight(const QString& s)
{
    return isSingleUnit(s)
           && std::any_of(kPairs.begin(), kPairs.end(), [&](const PairChars& p) { return p.right == s.at(0).unicode(); });
}

bool WriteFormatUtil::isPairCharRightSingleKey(const QString& s)
{
    // Of the right marks in the table, only these three quotes qualify; closing brackets answer
    // false.
    return s == u"'" || s == u"\u201D" || s == u"\"";
}

QString WriteFormatUtil::getPairCharRightOfLeft(const QString& s)
{
    if (isSingleUnit(s)) {
        for (const PairChars& p : kPairs) {
            if (p.left == s.at(0).unicode())
                return QString(QChar(p.right));
        }
    }
    // A null string tells the caller that s opens no pair.
    return {};
}

QString WriteFormatUtil::getPairCharLeftOfRight(const QString& s)
{
    if (isSingleUnit(s)) {
        for (const PairChars& p : kPairs) {
            if (p.right == s.at(0).unicode())
                return QString(QChar(p.left));
        }
    }
    return {};
}

bool WriteFormatUtil::needAddJuHao(const QString& ch)
{
    // Anything but a single code unit, the empty string included, answers true.
    return !(isSingleUnit(ch) && kNoJuHaoAfter.find(ch.at(0).unicode()) != std::u16string_view::npos);
}

bool WriteFormatUtil::isPunctuation(const QString& s)
{
    if (!isSingleUnit(s))
        return false;
    const char16_t u = s.at(0).unicode();
    // The gaps between the ASCII ranges leave out digits and letters. The CJK range starts at
    // U+3000, so the ideographic space counts as punctuation too.
    return (u >= 0x21 && u <= 0x2F) || (u >= 0x3A && u <= 0x40) || (u >= 0x5B && u <= 0x60)
           || (u >= 0x7B && u <= 0x7E) || (u >= 0x3000 && u <= 0x303F) || (u >= 0xFF00 && u <= 0xFFEF);
}
