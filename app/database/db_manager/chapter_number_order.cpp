/*
 * Turns a chapter name into a sort key and compares keys by group, then number, then text.
 */
#include "app/database/db_manager/chapter_number_order.h"

#include <QRegularExpression>

bool ChapterNumberOrder::Key::operator<(const Key& other) const
{
    if (group != other.group)
        return group < other.group;
    if (group == 1 && number != other.number)
        return number < other.number;
    return text < other.text;   // UTF-16 code units; a proper prefix first
}

ChapterNumberOrder::Key ChapterNumberOrder::keyOf(const QString& name)
{
    // Lazy, so the match ends at the first 章, and it never spans a line break.
    static const QRegularExpression numbered(QStringLiteral("第([^\\n\\r]*?)章"));
    const QRegularExpressionMatch match = numbered.match(name);
    if (match.hasMatch()) {
        const QString numberText = match.captured(1);
        bool ok = false;
        // " 12 " gives 12; "十二" or a number beyond 64 bits fails and the name sorts as plain text.
        const qint64 number = numberText.trimmed().toLongLong(&ok);
        if (ok)
            return Key{1, number, numberText};
    }
    return Key{name < QStringLiteral("第") ? 0 : 2, 0, name};
}
