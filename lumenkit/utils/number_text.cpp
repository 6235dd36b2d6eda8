/*
 * Converts between text and numbers under fixed grammars. The parsers match the trimmed text
 * against an anchored pattern before converting, so trailing characters or an empty text give
 * nullopt instead of a partial value. Formatting rearranges the shortest round-trip digits into
 * plain or exponent notation.
 */
#include "lumenkit/utils/number_text.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdlib>
#include <limits>

std::optional<qint64> NumberText::parseInt(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^([+-]?)(?:0[xX]([0-9a-fA-F]+)|([0-9]+))$"));
    const auto m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const bool negative = m.captured(1) == QLatin1String("-");
    bool ok = false;
    // Group 2 holds hex digits and group 3 decimal ones: "-0x1F" captures "1F", giving 31 and then
    // -31.
    const quint64 magnitude = m.capturedLength(2) > 0 ? m.captured(2).toULongLong(&ok, 16)
                                                      : m.captured(3).toULongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    if (negative) {
        // The negative side reaches one further, so a magnitude of exactly 2^63 is accepted here
        // but not below.
        if (magnitude > quint64(std::numeric_limits<qint64>::max()) + 1)
            return std::nullopt;
        // Negated while unsigned, since negating 2^63 as a qint64 would overflow.
        return qint64(0 - magnitude);
    }
    if (magnitude > quint64(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return qint64(magnitude);
}

std::optional<double> NumberText::parseDouble(const QString& text)
{
    // Accepts "1.", ".5" and "1e3", but keeps out forms strtod would take, such as "inf" or hex.
    static const QRegularExpression pattern(
        QStringLiteral("^[+-]?(?:NaN|Infinity|(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?)$"));
    const QString t = text.trimmed();
    if (!pattern.match(t).hasMatch())
        return std::nullopt;
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (t.endsWith(QLatin1String("NaN")))
        return std::numeric_limits<double>::quiet_NaN();
    if (t.endsWith(QLatin1String("Infinity")))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    const QByteArray latin = t.toLatin1();
    return std::strtod(latin.constData(), nullptr);
}

QString NumberText::formatDouble(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    // -0.0 compares equal to 0, so only signbit tells them apart.
    if (value == 0)
        return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");
    // Shortest round-trip digits in exponent form: "d.ddde±XX".
    const QString sci = QString::number(value, 'e', QLocale::FloatingPointShortest);
    const qsizetype ePos = sci.indexOf(QLatin1Char('e'));
    QString mantissa = sci.left(ePos);
    const int exponent = sci.mid(ePos + 1).toInt();
    const bool negative = mantissa.startsWith(QLatin1Char('-'));
    if (negative)
        mantissa.remove(0, 1);
    QString digits = mantissa;
    digits.remove(QLatin1Char('.'));
    const double magnitude = std::fabs(value);
    QString out;
    // From 1e21 up and below 1e-6 the exponent form stays: 1.5e-7 gives "1.5e-7", 1e21 gives
    // "1e+21".
    if (magnitude >= 1e21 || magnitude < 1e-6) {
        out = digits.left(1);
        if (digits.size() > 1)
            out += QLatin1Char('.') + digits.mid(1);
        out += QLatin1Char('e') + (exponent >= 0 ? QStringLiteral("+") : QString()) + QString::number(exponent);
    } else if (exponent >= 0) {
        // 1500 has digits "15" and exponent 3, so two zeros pad it to "1500.0"; 12.5 has "125" and
        // exponent 1, so the point goes after two digits.
        const int intDigits = exponent + 1;
        if (digits.size() <= intDigits) {
            out = digits + QString(intDigits - digits.size(), QLatin1Char('0')) + QStringLiteral(".0");
        } else {
            out = digits.left(intDigits) + QLatin1Char('.') + digits.mid(intDigits);
        }
    } else {
        // 0.0015 has digits "15" and exponent -3, so two zeros follow the point.
        out = QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    }
    return negative ? QLatin1Char('-') + out : out;
}

std::optional<qint64> NumberText::truncate(double value)
{
    // Casting NaN, an infinity or an out-of-range double to qint64 is undefined, so these are
    // turned away first.
    if (!std::isfinite(value))
        return std::nullopt;
    const double t = std::trunc(value);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (t >= 9223372036854775808.0 || t < -9223372036854775808.0)
        return std::nullopt;
    return qint64(t);
}
