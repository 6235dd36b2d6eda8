#pragma once
// Small text helpers: emptiness, date-time texts, joining, web addresses, UUID, MD5 and Base64 text.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class StrUtil {
public:
    // True for an invalid/null value, a text of length 0 and a collection with no elements;
    // false for everything else (a text of one space, the number 0, a one-element list).
    static bool isEmpty(const QVariant& value);

    // year + split + month + split + day; the year has at least four digits (0987), the others
    // two. The date-time's own fields are used, with no time-zone conversion.
    static QString formatDatetimeYMD(const QDateTime& time, const QString& split = QStringLiteral("-"));
    static QString formatDatetimeYMD(const QDate& date, const QString& split = QStringLiteral("-"));
    // 2024/03/05 14:07
    static QString formatDatetimeYMDHm(const QDateTime& time);
    // 2024/03/05 14:07:09
    static QString formatDatetimeYMDHms(const QDateTime& time);

    // first + separator + second; just second (or "") when first is empty; just first when
    // second is null or empty.
    static QString concatString(const QString& first, const std::optional<QString>& second, const QString& separator);

    // The non-empty texts of the items joined with nothing between; nullopt when none.
    template <class T>
    static std::optional<QString> concatDynamic(const QList<T>& items,
                                                const std::function<std::optional<QString>(const T&)>& toText)
    {
        QString out;
        for (const T& item : items) {
            const auto text = toText(item);
            if (text && !text->isEmpty())
                out += *text;
        }
        return out.isEmpty() ? std::nullopt : std::optional<QString>(out);
    }

    // An http or https address with a host (surrounding white space ignored): the only kind of
    // address from a server answer or a setting that the program loads or hands to the browser.
    static bool isWebAddress(const QString& url);

    // A new random version-4 UUID: 36 characters, lower-case, 8-4-4-4-12.
    static QString uuid();
    // MD5 of the text's UTF-8 bytes as 32 lower-case hexadecimal digits.
    static QString md5Crypto(const QString& text);
    // The text whose UTF-8 bytes `base64` holds; none unless it is strict Base64 of valid UTF-8
    // (characters beyond Latin-1 count as strays), so a list can skip one bad entry.
    static std::optional<QString> decodeBase64Utf8(const QString& base64);
};
