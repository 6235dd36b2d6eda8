/*
 * Looks up keys in one JSON object, checks the kind of each value and returns either the value or
 * an error naming the key's path. The required readers (text, integer, flag) do the checking; the
 * variants with a fallback test for absence first and then hand over to them. Nested objects get a
 * reader of their own with a longer path, so an error deep inside still tells its full position.
 */
#include "app/pages/com_service/pin_zi/entity/strict_json_reader.h"

#include <limits>

namespace strict_json_reader {

// QJsonObject::value gives Undefined for a key that does not exist, so a missing key and an
// explicit null are treated alike.
bool absent(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull();
}

// A JSON number with a whole value that a qint64 holds; Qt keeps integers written without a
// fraction exactly, so only such values pass.
std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    // toInteger returns its default when it cannot convert, so two different defaults expose a
    // failure: 2.5 gives min and then max, which differ, while 7 gives 7 twice. With a single
    // probe, a genuine value equal to the default would look like a failure.
    constexpr qint64 probeA = std::numeric_limits<qint64>::min();
    constexpr qint64 probeB = std::numeric_limits<qint64>::max();
    const qint64 a = value.toInteger(probeA);
    const qint64 b = value.toInteger(probeB);
    if (a != b)
        return std::nullopt; // neither default was the answer: not a whole number in range
    return a;
}

} // namespace strict_json_reader

StrictJsonReader::StrictJsonReader(QJsonObject object, QString path) : _object(std::move(object)), _path(std::move(path)) {}

QString StrictJsonReader::pathOf(const char* key) const
{
    const QString name = QString::fromLatin1(key);
    // The outermost object has an empty path and gets no leading dot: "total" stays "total", while
    // "goal" under "rooms[0]" becomes "rooms[0].goal".
    return _path.isEmpty() ? name : _path + QLatin1Char('.') + name;
}

QString StrictJsonReader::message(const QString& path, const QJsonValue& found)
{
    const QString why = strict_json_reader::absent(found) ? QStringLiteral("缺失") : QStringLiteral("类型不对");
    return QStringLiteral("拼字数据无法读取：%1 %2").arg(path, why);
}

platform::Error StrictJsonReader::failure(const char* key, const QJsonValue& found) const
{
    return platform::Error{message(pathOf(key), found)};
}

platform::Result<QString> StrictJsonReader::text(const char* key) const
{
    const QJsonValue value = _object.value(QLatin1String(key));
    if (!value.isString())
        return failure(key, value);
    return value.toString();
}

platform::Result<qint64> StrictJsonReader::integer(const char* key) const
{
    const QJsonValue value = _object.value(QLatin1String(key));
    const auto whole = strict_json_reader::wholeNumber(value);
    if (!whole)
        return failure(key, value);
    return *whole;
}

platform::Result<bool> StrictJsonReader::flag(const char* key) const
{
    const QJsonValue value = _object.value(QLatin1String(key));
    if (!value.isBool())
        return failure(key, value);
    return value.toBool();
}

platform::Result<QString> StrictJsonReader::textOr(const char* key, const QString& fallback) const
{
    if (strict_json_reader::absent(_object.value(QLatin1String(key))))
        return fallback;
    // The value is present here, so text() can fail only because of its kind, and the error says
    // so.
    return text(key);
}

platform::Result<qint64> StrictJsonReader::integerOr(const char* key, qint64 fallback) const
{
    if (strict_json_reader::absent(_object.value(QLatin1String(key))))
        return fallback;
    return integer(key);
}

platform::Result<std::optional<QString>> StrictJsonReader::optionalText(const char* key) const
{
    if (strict_json_reader::absent(_object.value(QLatin1String(key))))
        return std::optional<QString>();
    // The error is wrapped anew because Result<QString> and Result<std::optional<QString>> are
    // different types.
    auto read = text(key);
    if (!read)
        return platform::Error{read.error()};
    return std::optional<QString>(std::move(read).value());
}
