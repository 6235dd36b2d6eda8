#pragma once
// Splits a chapter into pages that fill a page area of a given width and height in a page text
// style. Paragraph by paragraph, a page takes whole paragraphs while they fit; the paragraph that
// crosses the bottom is cut at its first character that no longer fits, and the rest of it (with
// its line break) starts the next page. The cut is found by searching over the prefix length (a
// gallop, then halving), so a page costs a few layouts instead of one per character.
//
// Every character lands on exactly one page and the pages are contiguous; together they hold the
// text followed by one "\n" (the break after the last paragraph), so the last page ends one past
// the text. Paging always ends: where not even one character fits (a page area lower than a line)
// each page takes one character.
#include "app/pages/my_book/book_reader/page_info.h"
#include "app/pages/my_book/book_reader/page_text_style.h"

#include <optional>

class TextPaginator {
public:
    struct Result {
        PageInfos pages;
        // The page holding the caret, the last one when it stands on a boundary.
        int currentIndex = 0;
    };

    TextPaginator(PageTextStyle style, double width, double height);

    // The text as pages are counted in: "\r\n" becomes "\n".
    static QString normalized(const QString& content);
    // `caretOffset` is clamped to the text.
    Result paginate(const QString& content, int caretOffset) const;

    // The first page whose start ≤ caret ≤ end (the earlier one on a boundary); 0 when none.
    static int pageOf(const PageInfos& pages, int caretOffset);

    // The lines that fit in the page area (0 when the area is lower than one line).
    int maxLines() const { return _maxLines; }
    const PageTextStyle& style() const { return _style; }
    double width() const { return _width; }

private:
    // The shortest prefix length j ≥ 1 of `text` after which `closedLines` + its lines no longer
    // fit; none when the whole text fits.
    std::optional<int> firstOverflow(int closedLines, QStringView text) const;
    bool fits(int closedLines, QStringView text) const;

    PageTextStyle _style;
    double _width;
    int _maxLines;
};
