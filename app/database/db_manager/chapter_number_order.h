#pragma once
// The order of chapters by the number in their names ("第12章"): a key per name, so that sorting is
// a strict weak ordering whatever the names hold. Names whose text between "第" and the first "章"
// after it is a decimal integer sort by that number (equal numbers by that text, so "01" before
// "1"); every other name sorts by its whole text, before the numbered ones when it sorts before
// "第" as text, after them otherwise.
#include <QString>
#include <QtGlobal>

class ChapterNumberOrder {
public:
    struct Key {
        int group = 0;           // 0: unnumbered before "第", 1: numbered, 2: unnumbered after
        qint64 number = 0;
        QString text;            // the number text (group 1) or the whole name

        bool operator<(const Key& other) const;
    };

    static Key keyOf(const QString& name);
};
