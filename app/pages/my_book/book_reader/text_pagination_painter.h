#pragma once
// Paints one page of the paged reader: the page text laid out in the page style at the page-area
// width, drawn from the top left and not clipped. The layout is made once and kept.
#include "app/pages/my_book/book_reader/page_info.h"
#include "app/pages/my_book/book_reader/page_text_style.h"

class TextPaginationPainter {
public:
    TextPaginationPainter(PageInfo page, const PageTextStyle& style, double width);

    const PageInfo& page() const { return _page; }
    double height() const { return _text.height(); }
    void paint(QPainter& painter, QPointF topLeft) const { _text.draw(painter, topLeft); }

private:
    PageInfo _page;
    LaidOutPageText _text;
};
