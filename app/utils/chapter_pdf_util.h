#pragma once
// The PDF form of a chapter: A4 pages with 32-point margins, the title as a 25-point row, then
// every line of the content as a justified 16-point paragraph, all in the Kai-style font, which
// is embedded in the file. Paragraphs longer than the rest of a page continue on the next.
#include "platform/core/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class ChapterPdfUtil {
public:
    // The page geometry, in points.
    static constexpr double kMargin = 32;
    static constexpr double kTitleSize = 25;
    static constexpr double kTitleSpace = 20;      // above and below the title
    static constexpr double kBodySize = 16;
    static constexpr double kLineSpacing = 4;      // added between the lines of a paragraph
    static constexpr double kParagraphSpace = 14.17; // after each paragraph (5 mm)

    // Where the Kai-style font of the system lies (fonts-arphic-ukai), for loadKaiFont.
    static QStringList kaiFontCandidates();
    // The bytes of the Kai-style font (a TrueType font or collection).
    static platform::Result<QByteArray> loadKaiFont();

    // The document's bytes, with the font given as TrueType bytes (a collection's first face).
    static platform::Result<QByteArray> build(const QString& title, const QString& content, const QByteArray& font);
};
