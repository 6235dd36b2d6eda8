/*
 * Measures and paints page text with the same layout steps, so a line count agrees with what is
 * later drawn at that width. Text is split at line breaks into paragraphs, and each wrapped line
 * takes a box of one fixed height whatever its glyphs measure. The style's counting methods
 * discard their layouts, while LaidOutPageText keeps them for repeated drawing.
 */
#include "app/pages/my_book/book_reader/page_text_style.h"

#include "app/pages/my_book/edit_chapter/editor_text_look.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace page_text_style {

// Shared by counting and drawing; different options in the two would break lines at different
// places. A word too long for a line is broken inside.
QTextOption pageOption()
{
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(Qt::LeftToRight);
    option.setUseDesignMetrics(true);
    return option;
}

// Lays a paragraph out at `width` with its first line box at `top`; its number of lines (at least
// one). The glyphs stand in each box as the face divides its ascent and descent.
int layOut(QTextLayout& layout, double width, double top, double lineBox)
{
    const QFontMetricsF metrics(layout.font());
    const double glyphs = metrics.ascent() + metrics.descent();
    // With ascent 15, descent 5 and a box of 30, the baseline lies 22.5 below the box's top. A
    // face without height would otherwise divide by zero.
    const double baseline = glyphs > 0 ? lineBox * metrics.ascent() / glyphs : lineBox;
    int count = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1.0, width));
        // A line is positioned by its top, so its own ascent is taken off; a line with taller
        // glyphs from another font still keeps its baseline on the grid.
        line.setPosition(QPointF(0, top + count * lineBox + baseline - line.ascent()));
        ++count;
    }
    layout.endLayout();
    return std::max(1, count);
}

} // namespace page_text_style

PageTextStyle PageTextStyle::reading(double size, double lineHeight, const QColor& color, bool bold)
{
    PageTextStyle style;
    style.font = editor_text_look::textFont(QFont(), size, false, 0);
    if (bold)
        style.font.setWeight(QFont::Bold);
    style.font.setStyleStrategy(QFont::PreferAntialias);
    // Read back from the font, so the field matches the size the font really holds.
    style.fontSize = style.font.pixelSize();
    style.lineHeight = lineHeight;
    style.color = color;
    return style;
}

PageTextStyle PageTextStyle::withSize(double size) const
{
    PageTextStyle style = *this;
    // Rounded to whole pixels and at least 1: 17.6 gives 18, 0.3 gives 1.
    style.font.setPixelSize(std::max(1, int(std::lround(size))));
    style.fontSize = style.font.pixelSize();
    return style;
}

int PageTextStyle::paragraphLines(QStringView paragraph, double width) const
{
    if (paragraph.isEmpty())
        return 1;
    QTextLayout layout(paragraph.toString(), font);
    layout.setTextOption(page_text_style::pageOption());
    return page_text_style::layOut(layout, width, 0, lineBox());
}

int PageTextStyle::lines(QStringView text, double width) const
{
    int total = 0;
    // Empty parts count as lines: "a\n\nb" has three paragraphs, and a trailing break adds one
    // line.
    for (QStringView paragraph : text.tokenize(u'\n'))
        total += paragraphLines(paragraph, width);
    return total;
}

LaidOutPageText::LaidOutPageText(const QString& text, const PageTextStyle& style, double width)
    : _color(style.color), _lineBox(style.lineBox())
{
    for (QStringView paragraph : QStringView(text).tokenize(u'\n')) {
        auto layout = std::make_shared<QTextLayout>(paragraph.toString(), style.font);
        layout->setTextOption(page_text_style::pageOption());
        layout->setCacheEnabled(true);
        // _lines counts the lines so far and so places the next paragraph: after two lines of 30
        // it starts at 60.
        _lines += page_text_style::layOut(*layout, width, _lines * _lineBox, _lineBox);
        _paragraphs.append(std::move(layout));
    }
}

LaidOutPageText::~LaidOutPageText() = default;

void LaidOutPageText::draw(QPainter& painter, QPointF origin) const
{
    painter.save();
    painter.setPen(_color);
    // Each layout already holds its height within the page, so all are drawn from the same origin.
    for (const auto& layout : _paragraphs)
        layout->draw(&painter, origin);
    painter.restore();
}
