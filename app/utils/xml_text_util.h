#pragma once
// Text placed into the XML of exported documents (EPUB pages, Word documents).
#include <QString>

class XmlTextUtil {
public:
    // "&", "<" and ">" as the predefined entities. Characters that XML 1.0 does not allow in a
    // document (most control characters, lone surrogates, U+FFFE and U+FFFF) are left out, so a
    // stray control character pasted into a chapter cannot make the document unreadable.
    static QString escapeText(const QString& text);
    // The same, and the double quote as "&quot;", for attribute values in double quotes.
    static QString escapeAttribute(const QString& text);
};
