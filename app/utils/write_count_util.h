#pragma once
// The two rules by which the application counts text. Every count it shows, stores or sends is
// one of them.
#include <QStringView>
#include <QtGlobal>

class WriteTextCountUtil {
public:
    // Characters: every code point whose Unicode general category is punctuation, symbol, letter
    // or number. A character outside the Basic Multilingual Plane counts once; spaces, line
    // breaks, control and format characters and combining marks do not count.
    static qint64 charCount(QStringView text);
    // Words: the UTF-16 code units that are ideographs U+4E00..U+9FA5, ASCII letters or ASCII
    // digits.
    static qint64 textCount(QStringView text);

    // Both counts of one text.
    struct Counts {
        qint64 chars = 0;
        qint64 words = 0;
        bool operator==(const Counts&) const = default;
    };
};
