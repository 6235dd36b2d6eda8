#pragma once
// Strict reading of the writing-room server's JSON objects: a key is either required with a value
// of exactly its kind, or optional (absent or null gives a fallback) and then of its kind when
// present. Texts are JSON strings, integers JSON numbers with a whole value, flags JSON booleans;
// nothing is converted. A failure names the key by its path from the outermost object
// ("rooms[2].owner.user_id"), never the value, so it can go to the log as it is.
#include "platform/core/result.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

class StrictJsonReader {
public:
    explicit StrictJsonReader(QJsonObject object, QString path = {});

    platform::Result<QString> text(const char* key) const;
    platform::Result<qint64> integer(const char* key) const;
    platform::Result<bool> flag(const char* key) const;

    // Absent or null gives the fallback; another kind fails.
    platform::Result<QString> textOr(const char* key, const QString& fallback) const;
    platform::Result<qint64> integerOr(const char* key, qint64 fallback) const;
    platform::Result<std::optional<QString>> optionalText(const char* key) const;

    // A required object read by T::read.
    template <class T>
    platform::Result<T> record(const char* key) const
    {
        const QJsonValue value = _object.value(QLatin1String(key));
        if (!value.isObject())
            return failure(key, value);
        return T::read(StrictJsonReader(value.toObject(), pathOf(key)));
    }

    // An object read by T::read, or none when the key is absent or null.
    template <class T>
    platform::Result<std::optional<T>> optionalRecord(const char* key) const
    {
        const QJsonValue value = _object.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            return std::optional<T>();
        if (!value.isObject())
            return failure(key, value);
        auto read = T::read(StrictJsonReader(value.toObject(), pathOf(key)));
        if (!read)
            return platform::Error{read.error()};
        return std::optional<T>(std::move(read).value());
    }

    // A required list whose every element is an object read by T::read, in order.
    template <class T>
    platform::Result<QList<T>> list(const char* key) const
    {
        const QJsonValue value = _object.value(QLatin1String(key));
        if (!value.isArray())
            return failure(key, value);
        return listOf<T>(value.toArray(), pathOf(key));
    }

    template <class T>
    static platform::Result<QList<T>> listOf(const QJsonArray& array, const QString& path)
    {
        QList<T> records;
        records.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i) {
            const QString elementPath = QStringLiteral("%1[%2]").arg(path).arg(i);
            if (!array.at(i).isObject())
                return platform::Error{message(elementPath, array.at(i))};
            auto read = T::read(StrictJsonReader(array.at(i).toObject(), elementPath));
            if (!read)
                return platform::Error{read.error()};
            records.append(std::move(read).value());
        }
        return records;
    }

    // What a failure says: the key's path and whether it was missing or of another kind.
    static QString message(const QString& path, const QJsonValue& found);

private:
    QString pathOf(const char* key) const;
    platform::Error failure(const char* key, const QJsonValue& found) const;

    QJsonObject _object;
    QString _path;
};
