#include "app/pages/my_book/book_reader/text_paginator.h"

#include <algorithm>
#include <cmath>

namespace text_paginator {

// A paragraph at most this long is measured whole first; a longer one is searched from its start,
// so a chapter that is one long paragraph is never laid out whole for each page.
constexpr int kMeasureWholeUpTo = 1024;

// The buffer of a page being filled: whole paragraphs, each with its "\n", and the lines they take.
struct Buffer {
    QString text;
    int closedLines = 0;
};

} // namespace text_paginator

TextPaginator::TextPaginator(PageTextStyle style, double width, double height)
    : _style(std::move(style)), _width(std::max(1.0, width))
{
    const double box = _style.lineBox();
    // A hair of tolerance: an area of exactly n line boxes holds n lines.
    _maxLines = box > 0 && height > 0 ? int(std::floor(height / box + 1e-6)) : 0;
}

QString TextPaginator::normalized(const QString& content)
{
    QString text = content;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

bool TextPaginator::fits(int closedLines, QStringView text) const
{
    return closedLines + _style.lines(text, _width) <= _maxLines;
}

std::optional<int> TextPaginator::firstOverflow(int closedLines, QStringView text) const
{
    const int length = int(text.size());
    if (length == 0)
        return fits(closedLines, text) ? std::nullopt : std::optional<int>(0);
    if (length <= text_paginator::kMeasureWholeUpTo && fits(closedLines, text))
        return std::nullopt;
    // Gallop: the prefix of `fitting` characters fits (0 counts as fitting: nothing of the text is
    // on the page yet), the one of `failing` does not.
    int fitting = 0;
    int failing = 0;
    for (int probe = 1;; probe = std::min(length, probe * 2)) {
        if (!fits(closedLines, text.first(probe))) {
            failing = probe;
            break;
        }
        fitting = probe;
        if (probe == length)
            return std::nullopt;
    }
    while (failing - fitting > 1) {
        const int middle = fitting + (failing - fitting) / 2;
        if (fits(closedLines, text.first(middle)))
            fitting = middle;
        else
            failing = middle;
    }
    return failing;
}

TextPaginator::Result TextPaginator::paginate(const QString& content, int caretOffset) const
{
    const QString text = normalized(content);
    const int caret = std::clamp(caretOffset, 0, int(text.size()));
    Result result;
    int offset = 0;
    auto addPage = [&](const QString& pageText) {
        PageInfo page{pageText, offset, offset + int(pageText.size())};
        offset = page.end;
        if (page.start <= caret && caret <= page.end)
            result.currentIndex = int(result.pages.size());
        result.pages.append(std::move(page));
    };
    // Cuts pages off the front of the buffer while it does not fit by itself; each page takes at
    // least one character, so this ends even where none fits.
    auto cutWhileOverflowing = [&](text_paginator::Buffer& buffer) {
        while (!buffer.text.isEmpty()) {
            const std::optional<int> overflow = firstOverflow(0, buffer.text);
            if (!overflow)
                break;
            const int taken = std::max(1, *overflow - 1);
            addPage(buffer.text.first(taken));
            buffer.text.remove(0, taken);
        }
        // What is left is one paragraph's tail with its "\n" (or nothing).
        buffer.closedLines = buffer.text.isEmpty() ? 0 : _style.lines(QStringView(buffer.text).chopped(1), _width);
    };

    text_paginator::Buffer buffer;
    for (QStringView paragraph : QStringView(text).tokenize(u'\n')) {
        const std::optional<int> overflow = firstOverflow(buffer.closedLines, paragraph);
        if (!overflow) {
            buffer.text += paragraph;
            buffer.text += u'\n';
            buffer.closedLines += _style.paragraphLines(paragraph, _width);
            continue;
        }
        // The character that broke the fit goes back (an empty paragraph gives back nothing).
        const int kept = std::max(0, *overflow - 1);
        buffer.text += paragraph.first(kept);
        if (!buffer.text.isEmpty())
            addPage(buffer.text);
        buffer.text = paragraph.sliced(kept).toString() + u'\n';
        cutWhileOverflowing(buffer);
    }
    cutWhileOverflowing(buffer);
    if (!buffer.text.isEmpty())
        addPage(buffer.text);
    return result;
}

int TextPaginator::pageOf(const PageInfos& pages, int caretOffset)
{
    for (int i = 0; i < pages.size(); ++i)
        if (pages[i].start <= caretOffset && caretOffset <= pages[i].end)
            return i;
    return 0;
}
