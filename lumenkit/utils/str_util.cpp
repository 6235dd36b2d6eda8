/*
 * Classifies, formats, joins, hashes and decodes text without keeping state between calls. The
 * date functions build on one another: the form with seconds extends the minute form, which calls
 * the date form with slashes, so a change to one shows in the others.
 */
#include "lumenkit/utils/str_util.h"

#include <QCryptographicHash>
#include <QSequentialIterable>
#include <QStringDecoder>
#include <QUrl>
#include <QUuid>

bool StrUtil::isEmpty(const QVariant& value)
{
    // A variant that holds nullptr is valid to Qt, so it needs a test of its own.
    if (!value.isValid() || value.metaType() == QMetaType::fromType<std::nullptr_t>())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().isEmpty();
    case QMetaType::QByteArray:
        return value.toByteArray().isEmpty();
    case QMetaType::QVariantMap:
        return value.toMap().isEmpty();
    case QMetaType::QVariantHash:
        return value.toHash().isEmpty();
    default:
        break;
    }
    // Covers the other list types, such as QStringList, without naming each; equal iterators mean
    // no elements.
    if (value.canConvert<QSequentialIterable>()) {
        const QSequentialIterable it = value.value<QSequentialIterable>();
        return it.begin() == it.end();
    }
    return false;
}

namespace str_util_detail {
QString twoDigits(int n)
{
    // The width is a minimum: 5 becomes "05", and a longer number is not cut.
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}
QString yearDigits(int year)
{
    // The sign is added after padding so that the width counts digits alone: -44 becomes "-0044".
    if (year < 0)
        return QLatin1Char('-') + QStringLiteral("%1").arg(-year, 4, 10, QLatin1Char('0'));
    return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
}
} // namespace str_util_detail

using str_util_detail::twoDigits;
using str_util_detail::yearDigits;

QString StrUtil::formatDatetimeYMD(const QDate& date, const QString& split)
{
    // An invalid date has 0 in all three fields and gives "0000-00-00" rather than an empty text.
    return yearDigits(date.year()) + split + twoDigits(date.month()) + split + twoDigits(date.day());
}

QString StrUtil::formatDatetimeYMD(const QDateTime& time, const QString& split)
{
    return formatDatetimeYMD(time.date(), split);
}

QString StrUtil::formatDatetimeYMDHm(const QDateTime& time)
{
    return formatDatetimeYMD(time.date(), QStringLiteral("/")) + QLatin1Char(' ') + twoDigits(time.time().hour())
           + QLatin1Char(':') + twoDigits(time.time().minute());
}

QString StrUtil::formatDatetimeYMDHms(const QDateTime& time)
{
    return formatDatetimeYMDHm(time) + QLatin1Char(':') + twoDigits(time.time().second());
}

QString StrUtil::concatString(const QString& first, const std::optional<QString>& second, const QString& separator)
{
    if (first.isEmpty())
        return second.value_or(QString());
    if (second && !second->isEmpty())
        return first + separator + *second;
    return first;
}

bool StrUtil::isWebAddress(const QString& url)
{
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && !parsed.host().isEmpty()
           && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

QString StrUtil::uuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

QString StrUtil::md5Crypto(const QString& text)
{
    // The digest depends on the bytes, so another encoding would change the result for non-ASCII
    // text.
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

std::optional<QString> StrUtil::decodeBase64Utf8(const QString& base64)
{
    // Characters beyond Latin-1 become "?", which strict decoding rejects like any other stray.
    const auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    // Stateless makes a character cut off at the end an error instead of keeping its bytes for a
    // next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding happens on conversion to QString, so the type must be spelled out here and
    // hasError() asked afterwards.
    const QString text = utf8.decode(*decoded);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}
