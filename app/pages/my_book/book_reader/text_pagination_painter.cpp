/*
 * The layout reads the stored page, so `_page` must be initialised before `_text`.
 */
#include "app/pages/my_book/book_reader/text_pagination_painter.h"

TextPaginationPainter::TextPaginationPainter(PageInfo page, const PageTextStyle& style, double width)
    : _page(std::move(page)), _text(_page.text, style, width)
{
}
