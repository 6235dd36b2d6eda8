#pragma once
// One short line of text drawn from glyphs shaped a character at a time and kept: a status line
// whose counts change on every key is then not shaped again on every key. Only for text whose
// characters shape alone as they do in a line (Chinese, digits and the signs of numbers); for any
// other text, or a character that gives other than one glyph, it says so and the caller lays the
// line out as usual.
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>

#include <optional>

class QPainter;

class CharGlyphLine {
public:
    // A line put together from kept glyphs, ready to draw.
    struct Line {
        QList<QGlyphRun> runs; // one per font, positions from the line's start on its baseline
        qreal naturalWidth = 0; // without the trailing spaces, as a line break sees it
    };
    // The text put together; none when it cannot be drawn this way.
    std::optional<Line> layOut(const QString& text, const QFont& font);
    // Draws the line from `left` with its baseline at `baseline`, in the painter's pen.
    static void draw(QPainter& painter, const Line& line, qreal left, qreal baseline);

private:
    struct Glyph {
        QRawFont font;
        quint32 index = 0;
        qreal advance = 0;
        qreal rise = 0; // the glyph's offset from the baseline, as laid out
        bool usable = false;
    };
    // The character's glyph in _font, shaped alone the first time.
    const Glyph& glyphOf(char16_t c);

    QFont _font;
    QHash<char16_t, Glyph> _glyphs;
};
