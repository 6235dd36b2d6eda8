// Chapter and volume numbering of Tools: reading the number of a title in Arabic digits or
// Chinese numerals and writing the next or the previous one in the same style.
#include "app/utils/tools_util.h"

#include <QRegularExpression>
#include <QVarLengthArray>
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

std::optional<qint64> Tools::chineseToNumber(const QString& text)
{
    // A numeral is a sum of parts, each a number below 10,000 times its group words: 万 or 亿
    // multiplies the number before it together with every finished part of a smaller order
    // (「一万」 + 亿 is 一万亿), and a group word right after another one multiplies that part
    // again (亿亿). numberToChinese writes every 64-bit value in this form.
    // At most one part per group word, so the array is bounded by the text's length.
    QVarLengthArray<qint64, 8> parts;
    qint64 group = 0, digit = 0;
    bool afterGroupWord = false;
    bool overflow = false;
    const auto add = [&overflow](qint64 a, qint64 b) {
        qint64 r = 0;
        overflow |= __builtin_add_overflow(a, b, &r);
        return r;
    };
    const auto mul = [&overflow](qint64 a, qint64 b) {
        qint64 r = 0;
        overflow |= __builtin_mul_overflow(a, b, &r);
        return r;
    };
    for (const QChar c : text) {
        if (overflow)
            return std::nullopt;
        const int d = chineseDigit(c);
        if (d >= 0) {
            digit = d;
            afterGroupWord = false;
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
            group = add(group, mul(digit == 0 ? 1 : digit, place));
            digit = 0;
            afterGroupWord = false;
            continue;
        }
        qint64 unit = 0;
        if (c == u'万')
            unit = 10000;
        else if (c == u'亿')
            unit = 100000000;
        if (unit == 0)
            continue;
        qint64 amount = add(group, digit);
        bool took = amount != 0;
        while (!parts.isEmpty() && parts.back() < unit) {
            amount = add(amount, parts.back());
            parts.pop_back();
            took = true;
        }
        if (!took && afterGroupWord && !parts.isEmpty()) {
            amount = parts.back();
            parts.pop_back();
        }
        parts.push_back(mul(amount == 0 ? 1 : amount, unit));
        group = digit = 0;
        afterGroupWord = true;
    }
    qint64 total = add(group, digit);
    for (const qint64 part : parts)
        total = add(total, part);
    return overflow ? std::nullopt : std::optional<qint64>(total);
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
    if (c.hasMatch()) {
        // Like a digit run, a numeral too large for 64 bits gives `defNum`.
        const auto value = chineseToNumber(c.captured(2));
        return value ? value : defNum;
    }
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
            return c.captured(1) + numberToChinese(saturatingAdd(chineseToNumber(c.captured(2)).value_or(1), 1))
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
            return c.captured(1) + numberToChinese(std::max<qint64>(chineseToNumber(c.captured(2)).value_or(1) - 1, 1))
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
