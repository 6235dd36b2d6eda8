// Chapter and volume numbering of Tools: reading the number of a title in Arabic digits or
// Chinese numerals and writing the next or the previous one in the same style.
#include "app/utils/tools_util.h"

#include <QRegularExpression>
#include <limits>

namespace tools_chapter_number {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();

// The unit words that may follow a title number, in this order.
const QString& units()
{
    static const QString u = QStringLiteral("(章|卷|回|集|节|部)");
    return u;
}

// The patterns are anchored at the start and matched on UTF-16 text; [0-9] keeps "digit" to the
// ASCII digits whatever the engine's Unicode options.
const QRegularExpression& arabic()
{
    static const QRegularExpression re(QStringLiteral("^([^0-9]*?)([0-9]+)") + units());
    return re;
}

const QRegularExpression& chineseLong()
{
    static const QRegularExpression re(QStringLiteral("^([^0-9]*?)([零一二两三四五六七八九十百千万亿]+)") + units());
    return re;
}

const QRegularExpression& chineseShort()
{
    static const QRegularExpression re(QStringLiteral("^([^0-9]*?)([零一二两三四五六七八九十百千]+)") + units());
    return re;
}

const QRegularExpression& arabicAfterDi()
{
    static const QRegularExpression re(QStringLiteral("^第?([0-9]+)") + units());
    return re;
}

const QRegularExpression& chineseAfterDi()
{
    static const QRegularExpression re(QStringLiteral("^第?([零一二两三四五六七八九十百千]+)") + units());
    return re;
}

qint64 saturatingAdd(qint64 a, qint64 b)
{
    qint64 r = 0;
    return __builtin_add_overflow(a, b, &r) ? kMax : r;
}

qint64 saturatingMul(qint64 a, qint64 b)
{
    qint64 r = 0;
    return __builtin_mul_overflow(a, b, &r) ? kMax : r;
}

std::optional<qint64> parseDigits(const QString& run)
{
    bool ok = false;
    const qint64 v = run.toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

// `number` in decimal, padded with "0" to the length of `run` when the run starts with "0".
QString writeLikeRun(quint64 number, const QString& run)
{
    QString text = QString::number(number);
    if (run.startsWith(u'0') && text.size() < run.size())
        text = QString(run.size() - text.size(), u'0') + text;
    return text;
}

int chineseDigit(QChar c)
{
    static const QString digits = QStringLiteral("零一二三四五六七八九");
    if (c == u'两')
        return 2;
    return int(digits.indexOf(c));
}

} // namespace tools_chapter_number

using namespace tools_chapter_number;

qint64 Tools::chineseToNumber(const QString& text)
{
    qint64 total = 0, section = 0, group = 0, digit = 0;
    for (const QChar c : text) {
        const int d = chineseDigit(c);
        if (d >= 0) {
            digit = d;
            continue;
        }
        qint64 place = 0;
        if (c == u'十')
            place = 10;
        else if (c == u'百')
            place = 100;
        else if (c == u'千')
            place = 1000;
        if (place > 0) {
            group = saturatingAdd(group, saturatingMul(digit == 0 ? 1 : digit, place));
            digit = 0;
        } else if (c == u'万') {
            const qint64 g = saturatingAdd(group, digit);
            section = saturatingAdd(section, saturatingMul(g == 0 ? 1 : g, 10000));
            group = digit = 0;
        } else if (c == u'亿') {
            const qint64 sum = saturatingAdd(saturatingAdd(total, section), saturatingAdd(group, digit));
            total = saturatingMul(sum == 0 ? 1 : sum, 100000000);
            section = group = digit = 0;
        }
    }
    return saturatingAdd(saturatingAdd(total, section), saturatingAdd(group, digit));
}

QString Tools::numberToChinese(qint64 n)
{
    if (n == 0)
        return QStringLiteral("零");
    if (n < 0)
        return {};
    static const QString digitChars = QStringLiteral("零一二三四五六七八九");
    static const QString placeWords[4] = {QString(), QStringLiteral("十"), QStringLiteral("百"),
                                          QStringLiteral("千")};
    const QString decimal = QString::number(n);
    const int count = int(decimal.size());
    QString out;
    bool zeroPending = false;
    bool groupHasDigit = false;
    for (int i = 0; i < count; ++i) {
        const int position = count - 1 - i; // 0 = units
        const int place = position % 4;
        const int groupIndex = position / 4;
        const int d = decimal.at(i).digitValue();
        if (d == 0) {
            if (!out.isEmpty())
                zeroPending = true;
        } else {
            if (zeroPending)
                out += u'零';
            zeroPending = false;
            out += digitChars.at(d);
            out += placeWords[place];
            groupHasDigit = true;
        }
        if (place == 0) {
            // Group words: 万 for odd groups, and one 亿 per two groups (10^12 is 一万亿).
            if (groupHasDigit && groupIndex > 0) {
                if (groupIndex % 2 == 1)
                    out += u'万';
                for (int k = 0; k < groupIndex / 2; ++k)
                    out += u'亿';
            }
            groupHasDigit = false;
        }
    }
    if (out.startsWith(QStringLiteral("一十")))
        out.remove(0, 1);
    return out;
}

std::optional<qint64> Tools::getChapterNum(const QString& title, std::optional<qint64> defNum)
{
    const auto a = arabic().match(title);
    if (a.hasMatch()) {
        const auto value = parseDigits(a.captured(2));
        return value ? value : defNum;
    }
    const auto c = chineseLong().match(title);
    if (c.hasMatch())
        return chineseToNumber(c.captured(2));
    return std::nullopt;
}

QString Tools::generateNextPrefix(const QString& title, bool isJuan)
{
    if (!title.isEmpty()) {
        const auto a = arabic().match(title);
        if (a.hasMatch()) {
            const QString run = a.captured(2);
            const quint64 n = quint64(parseDigits(run).value_or(1));
            return a.captured(1) + writeLikeRun(n + 1, run) + a.captured(3);
        }
        const auto c = chineseShort().match(title);
        if (c.hasMatch())
            return c.captured(1) + numberToChinese(saturatingAdd(chineseToNumber(c.captured(2)), 1))
                   + c.captured(3);
    }
    return isJuan ? QStringLiteral("第1卷") : QStringLiteral("第1章");
}

QString Tools::generateLastPrefix(const QString& title)
{
    if (!title.isEmpty()) {
        const auto a = arabic().match(title);
        if (a.hasMatch()) {
            const QString run = a.captured(2);
            const qint64 n = parseDigits(run).value_or(1);
            return a.captured(1) + writeLikeRun(quint64(std::max<qint64>(n - 1, 1)), run) + a.captured(3);
        }
        const auto c = chineseShort().match(title);
        if (c.hasMatch())
            return c.captured(1) + numberToChinese(std::max<qint64>(chineseToNumber(c.captured(2)) - 1, 1))
                   + c.captured(3);
    }
    return QStringLiteral("第1章");
}

std::optional<QString> Tools::extractChapterNumberString(const QString& title)
{
    if (title.isEmpty())
        return std::nullopt;
    const auto a = arabicAfterDi().match(title);
    if (a.hasMatch())
        return a.captured(1);
    const auto c = chineseAfterDi().match(title);
    if (c.hasMatch())
        return c.captured(1);
    return std::nullopt;
}
