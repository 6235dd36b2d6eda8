/*
 * Lays a flattened text out in lines and draws it with the keyword's occurrences in a second
 * colour. paint() lets a text layout draw the lines that fit whole, and when there are too many it
 * elides the remaining text into the last allowed line and hands its pieces to
 * paintHighlightPieces(). The two ways of drawing share font, colours and line height, so the last
 * line sits in step with those above.
 */
#include "app/widgets/highlight_text_painter.h"

#include "app/widgets/text_highlight.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

namespace highlight_text_painter {

// One line of pieces from the left of `box`, cut at its right edge.
void paintHighlightPieces(QPainter& painter, const QRect& box, const QList<TextHighlightPiece>& pieces, const QFont& font,
                 const QColor& color, const QColor& highlight)
{
    const QFontMetrics metrics(font);
    int x = box.left();
    painter.setFont(font);
    for (const TextHighlightPiece& piece : pieces) {
        painter.setPen(piece.highlighted ? highlight : color);
        const int width = metrics.horizontalAdvance(piece.text);
        // The box is a pixel wider than the measured text, but x advances by the measured width
        // alone, so the pieces still join without a gap.
        painter.drawText(QRect(x, box.top(), width + 1, metrics.height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         piece.text);
        x += width;
    }
}

} // namespace highlight_text_painter

using namespace highlight_text_painter;

// An upper bound for what paint() returns, which may be less for a short text. Both treat a
// maxLines below 1 as one line.
int HighlightTextPainter::height() const
{
    return QFontMetrics(font).lineSpacing() * std::max(1, maxLines);
}

int HighlightTextPainter::paint(QPainter& painter, const QRect& box, const QString& text, const QString& keyword) const
{
    QString flat = text;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    const QFontMetrics metrics(font);
    const int lineHeight = metrics.lineSpacing();
    const int lines = std::max(1, maxLines);

    QTextLayout layout(flat, font);
    // The keyword's occurrences carry the highlight colour; the rest is drawn in the pen's.
    QList<QTextLayout::FormatRange> marks;
    // An empty keyword matches everywhere without moving the search on, so the loop would never
    // end. The search resumes behind each match, so "aa" in "aaa" is marked once.
    if (!keyword.isEmpty()) {
        for (qsizetype at = flat.indexOf(keyword); at >= 0; at = flat.indexOf(keyword, at + keyword.size())) {
            QTextLayout::FormatRange mark;
            mark.start = int(at);
            mark.length = int(keyword.size());
            mark.format.setForeground(highlight);
            marks.append(mark);
        }
    }
    layout.setFormats(marks);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QTextLine> laid;
    // Lays out up to one line more than allowed; that extra line is the sign that the text runs
    // on. With two lines allowed, a third makes the text cut, one line is drawn whole and the
    // second is elided.
    for (QTextLine line = layout.createLine(); line.isValid() && laid.size() <= lines; line = layout.createLine()) {
        line.setLineWidth(box.width());
        line.setPosition(QPointF(0, laid.size() * lineHeight));
        laid.append(line);
    }
    layout.endLayout();

    // Pen and font are changed below; the caller gets its painter back as it was.
    painter.save();
    // Every line but a cut last one, with the keyword's occurrences in the highlight colour.
    const bool cut = laid.size() > lines;
    const int whole = cut ? lines - 1 : int(laid.size());
    if (whole > 0) {
        painter.setPen(color);
        layout.draw(&painter, box.topLeft(), {}, QRectF(box.left(), box.top(), box.width(), whole * lineHeight));
    }
    if (cut) {
        // Takes everything from the start of the last allowed line, not just that line's text, so
        // that the text is too long for the box and gets its "…".
        const QString rest = flat.mid(laid[lines - 1].textStart());
        const QString shown = metrics.elidedText(rest, Qt::ElideRight, box.width());
        paintHighlightPieces(painter, QRect(box.left(), box.top() + (lines - 1) * lineHeight, box.width(), lineHeight),
                    TextHighlight::pieces(shown, keyword), font, color, highlight);
    }
    painter.restore();
    return std::min<int>(int(laid.size()), lines) * lineHeight;
}
