#pragma once
// One short line of text drawn from glyphs shaped a character at a time and kept: a status line
// whose counts change on every key is then not shaped again on every key. Only for text whose
// characters shape alone as they do in a line (Chinese, digits and the signs of numbers); for any
// other text, or a character that gives other than one glyph, it says so and the caller lays the
// line out as usual.
#include <QFont>
#include <QHash>
#include <QRawFont>

#include <optional>

class QPainter;

class CharGlyphLine {
public:
    // The line's width without its trailing spaces, as a line break sees it; none when the text
    // cannot be drawn this way.
    std::optional<qreal> naturalWidth(const QString& text, const QFont& font);
    // Draws the text from `left` with its baseline at `baseline`, in the painter's pen; false when
    // it cannot be drawn this way (nothing is drawn then).
    bool draw(QPainter& painter, const QString& text, const QFont& font, qreal left, qreal baseline);

private:
    struct Glyph {
        QRawFont font;
        quint32 index = 0;
        qreal advance = 0;
        qreal rise = 0; // the glyph's offset from the baseline, as laid out
        bool usable = false;
    };
    // Drops the glyphs kept when the font is not the one they were shaped in.
    void useFont(const QFont& font);
    const Glyph& glyphOf(char16_t c, const QFont& font);

    QFont _font;
    QHash<char16_t, Glyph> _glyphs;
};
