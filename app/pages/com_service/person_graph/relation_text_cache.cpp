/*
 * Finds a laid-out text in one static hash, or lays it out and stores it. The returned reference
 * points into that hash, and a later call may clear or regrow it, so draw with it before asking
 * for the next text. Nothing is locked, so calls must come from one thread.
 */
#include "app/pages/com_service/person_graph/relation_text_cache.h"

#include <QHash>
#include <QTextOption>

namespace relation_text_cache {

namespace {

constexpr int kMaxEntries = 4096;

} // namespace

const QStaticText& text(const QString& text, const QFont& font, double width)
{
    static QHash<QString, QStaticText> cache;
    // One font serves a whole paint: its key is made once.
    static QFont lastFont;
    static QString lastFontKey = lastFont.key();
    if (!(font == lastFont)) {
        lastFont = font;
        lastFontKey = font.key();
    }
    const QString key = text + QChar(0x1F) + lastFontKey + QChar(0x1F) + QString::number(width);
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    if (cache.size() >= kMaxEntries)
        cache.clear();
    QStaticText laidOut(text);
    laidOut.setTextFormat(Qt::PlainText);
    laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
    if (width > 0) {
        QTextOption option(Qt::AlignHCenter);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        laidOut.setTextOption(option);
        laidOut.setTextWidth(width);
    }
    // Lays the text out now, for this font and an untransformed painter; drawing with another font
    // or scale makes Qt lay it out again.
    laidOut.prepare(QTransform(), font);
    return *cache.insert(key, laidOut);
}

} // namespace relation_text_cache
