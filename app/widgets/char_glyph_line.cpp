#include "app/widgets/char_glyph_line.h"

#include <QPainter>
#include <QTextLayout>

namespace char_glyph_line_cpp {

// The glyphs of one font gathered from a line.
struct FontGlyphs {
    QRawFont font;
    QList<quint32> glyphs;
    QList<QPointF> positions;
};

// Characters that shape alone as they shape in a line: Chinese characters and punctuation, the
// full-width forms, digits, the space and the signs that go with numbers. Latin letters may kern
// in pairs, other scripts join or run right to left: those lines are laid out as usual.
bool shapesAlone(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return true;
    switch (c) {
    case u' ':
    case u':':
    case u'/':
    case u'.':
    case u',':
    case u'-':
    case u'+':
    case u'%':
    case u'(':
    case u')': return true;
    default: break;
    }
    return (c >= 0x3000 && c <= 0x303F) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF)
        || (c >= 0xFF01 && c <= 0xFF5E);
}

} // namespace char_glyph_line_cpp

using namespace char_glyph_line_cpp;

const CharGlyphLine::Glyph& CharGlyphLine::glyphOf(char16_t c)
{
    if (const auto found = _glyphs.constFind(c); found != _glyphs.constEnd())
        return *found;
    Glyph glyph;
    if (shapesAlone(c)) {
        QTextLayout layout(QString(QChar(c)), _font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(1e6);
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        if (runs.size() == 1 && runs.front().glyphIndexes().size() == 1) {
            glyph.font = runs.front().rawFont();
            glyph.index = runs.front().glyphIndexes().front();
            glyph.advance = line.horizontalAdvance();
            glyph.rise = runs.front().positions().front().y() - line.ascent();
            glyph.usable = runs.front().positions().front().x() == 0;
        }
    }
    return *_glyphs.insert(c, glyph);
}

std::optional<CharGlyphLine::Line> CharGlyphLine::layOut(const QString& text, const QFont& font)
{
    if (font != _font) {
        _glyphs.clear();
        _font = font;
    }
    QList<FontGlyphs> byFont;
    Line line;
    qreal x = 0;
    for (QChar c : text) {
        const Glyph& glyph = glyphOf(c.unicode());
        if (!glyph.usable)
            return std::nullopt;
        auto into = byFont.begin();
        while (into != byFont.end() && !(into->font == glyph.font))
            ++into;
        if (into == byFont.end())
            into = byFont.insert(byFont.end(), FontGlyphs{glyph.font, {}, {}});
        into->glyphs.append(glyph.index);
        into->positions.append(QPointF(x, glyph.rise));
        x += glyph.advance;
        if (!c.isSpace())
            line.naturalWidth = x;
    }
    for (const FontGlyphs& f : std::as_const(byFont)) {
        QGlyphRun run;
        run.setRawFont(f.font);
        run.setGlyphIndexes(f.glyphs);
        run.setPositions(f.positions);
        line.runs.append(run);
    }
    return line;
}

void CharGlyphLine::draw(QPainter& painter, const Line& line, qreal left, qreal baseline)
{
    for (const QGlyphRun& run : line.runs)
        painter.drawGlyphRun(QPointF(left, baseline), run);
}
