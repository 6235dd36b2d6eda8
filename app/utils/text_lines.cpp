/*
 * Wraps a text with QTextLayout and cuts it to a number of lines. The layout step fills a layout
 * that the caller owns and can also be used alone for drawing; the fitting step runs it with room
 * for one extra line, reads the line ranges back as positions in the original text, and shortens
 * the last shown line when that extra line came out.
 */
#include "app/utils/text_lines.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <limits>

int TextLines::layOut(QTextLayout& layout, const QString& text, const QFont& font, double width, int maxLines,
                      QTextOption::WrapMode wrap)
{
    layout.setText(text);
    layout.setFont(font);
    QTextOption option;
    option.setWrapMode(wrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    double y = 0;
    // Lines can only be created between beginLayout and endLayout; an invalid line means the text
    // is used up.
    while (lines < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        ++lines;
    }
    layout.endLayout();
    return lines;
}

TextLines TextLines::fit(const QString& text, const QFont& font, int width, int maxLines, QTextOption::WrapMode wrap)
{
    TextLines out;
    out.kept = text.size();
    if (text.isEmpty() || maxLines < 1)
        return out;
    QString laidOut = text;
    // One UTF-16 unit replaces one, so positions in the layout are also positions in `text`.
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    // One line more than is shown tells whether the text goes on.
    const int shown = std::min(maxLines, std::numeric_limits<int>::max() - 1);
    QTextLayout layout;
    // The cap on `shown` keeps this + 1 from overflowing when maxLines is the largest int.
    const int made = layOut(layout, laidOut, font, width, shown + 1, wrap);
    out.elided = made > shown;
    qsizetype lastStart = 0;
    qsizetype lastLength = 0;
    for (int i = 0; i < std::min(made, shown); ++i) {
        const QTextLine line = layout.lineAt(i);
        lastStart = line.textStart();
        lastLength = line.textLength();
        out.lines << text.mid(lastStart, lastLength).remove(QLatin1Char('\n'));
    }
    if (!out.elided)
        return out;
    // The last line keeps what fits beside the ellipsis, without the space or break that ended it.
    const QFontMetricsF metrics(font);
    QString last = text.mid(lastStart, lastLength);
    // A character outside the BMP takes two units; both go together so that no half of a pair
    // remains.
    const auto chopOne = [&last] { last.chop(last.size() > 1 && last.back().isLowSurrogate() ? 2 : 1); };
    while (!last.isEmpty() && last.back().isSpace())
        chopOne();
    while (!last.isEmpty() && metrics.horizontalAdvance(last + kEllipsis) > width)
        chopOne();
    // If nothing fits beside the ellipsis, `last` is empty and the line is the ellipsis alone. For
    // a last line starting at 20 and cut to 8 units, kept is 28.
    out.kept = lastStart + last.size();
    out.lines.last() = last + kEllipsis;
    return out;
}
