// A line drawn from glyphs kept a character at a time: the pixels and the width of the same line
// laid out and drawn as a whole, or no answer where the characters would not shape alone.
#include "app/widgets/char_glyph_line.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

QImage blank()
{
    QImage image(700, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The width a line break sees: a line laid out whole, without the spaces it ends with (they may
// hang past the line's end).
qreal laidOutNaturalWidth(QString text, const QFont& font)
{
    while (text.endsWith(u' '))
        text.chop(1);
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    return line.naturalTextWidth();
}

TEST(CharGlyphLineTest, DrawsWhatTheWholeLineDrawsOrDeclines)
{
    QFont font;
    font.setPixelSize(13);
    const qreal baseline = 8 + QFontMetricsF(font).ascent();
    struct Case {
        const char* what;
        QString text;
        bool drawn;
    };
    const Case cases[] = {
        {"labels and counts", QStringLiteral("本文：1213354字    本次：10字    今日：47字    "), true},
        {"a selection, a time and a fee", QStringLiteral("本文：12/3000字    停留时长：01:05:09    预估稿费：12.5元"),
         true},
        {"full-width marks", QStringLiteral("（第3章）「好」，【注】！"), true},
        {"empty", QString(), true},
        {"Latin letters, which may kern", QStringLiteral("速度：AV 120字/h"), false},
        {"a pair of surrogates", QStringLiteral("今日：😀"), false},
        {"a right-to-left script", QStringLiteral("本文：שלום"), false},
    };
    CharGlyphLine line;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<CharGlyphLine::Line> laid = line.layOut(c.text, font);
        ASSERT_EQ(laid.has_value(), c.drawn);
        QImage drawn = blank();
        if (laid) {
            QPainter onDrawn(&drawn);
            onDrawn.setPen(Qt::black);
            CharGlyphLine::draw(onDrawn, *laid, 12, baseline);
        }
        if (!c.drawn) {
            EXPECT_EQ(drawn, blank()) << "nothing drawn";
            continue;
        }
        EXPECT_EQ(laid->naturalWidth, laidOutNaturalWidth(c.text, font));
        QImage expected = blank();
        QPainter onExpected(&expected);
        onExpected.setPen(Qt::black);
        onExpected.setFont(font);
        onExpected.drawText(QPointF(12, baseline), c.text);
        onExpected.end();
        EXPECT_EQ(drawn, expected);
    }
    // Another size: nothing kept for the first is used for it.
    QFont larger = font;
    larger.setPixelSize(20);
    const QString text = QStringLiteral("本文：99字");
    EXPECT_EQ(line.layOut(text, larger)->naturalWidth, laidOutNaturalWidth(text, larger));
}

} // namespace
