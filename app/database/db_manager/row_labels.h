#pragma once
// The book and volume names that lists and searches show next to each found row. Looks each id
// up once per list.
#include "platform/core/result.h"

#include <QHash>
#include <QString>
#include <optional>

class RowLabels {
public:
    static inline const QString kNoBook = QStringLiteral("未关联作品");
    static inline const QString kOutline = QStringLiteral("大纲");

    // The name of the book: kNoBook for id 0, none when no such book is stored.
    platform::Result<std::optional<QString>> bookName(qint64 bookId);
    // The name of the volume: kOutline for -1 (outline rows), none when no such volume is stored.
    platform::Result<std::optional<QString>> juanName(qint64 juanId);

private:
    QHash<qint64, std::optional<QString>> _books;
    QHash<qint64, std::optional<QString>> _juans;
};
