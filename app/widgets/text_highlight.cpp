/*
 * Turns a text and a keyword into rich text for a label, shortened to fit the line limit. The
 * constructor stores the inputs and calls rebuild, which splits the text into pieces, shortens
 * them by the current width, writes each piece as a styled HTML span and sets the result on the
 * label. The stored text stays whole, so a later change of width starts again from it and can
 * bring back words cut earlier.
 */
#include "app/widgets/text_highlight.h"

#include "app/utils/text_lines.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <QResizeEvent>

namespace text_highlight {

QString css(const QTextCharFormat& format)
{
    QStringList rules;
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        rules << QStringLiteral("color:%1").arg(format.foreground().color().name(QColor::HexArgb));
    if (format.hasProperty(QTextFormat::FontFamilies)) {
        QStringList families;
        for (QString family : format.fontFamilies().toStringList()) {
            // A family name (the user's own font) must not end the quoted name or the attribute.
            family.remove(QRegularExpression(QStringLiteral("['\"<>&;\\\\]")));
            // A name made up only of removed characters is dropped, and if none is left no
            // font-family rule is written.
            if (!family.isEmpty())
                families << QLatin1Char('\'') + family + QLatin1Char('\'');
        }
        if (!families.isEmpty())
            rules << QStringLiteral("font-family:") + families.join(QLatin1Char(','));
    }
    // A pixel size wins over a point size when the format holds both.
    if (format.hasProperty(QTextFormat::FontPixelSize))
        rules << QStringLiteral("font-size:%1px").arg(format.intProperty(QTextFormat::FontPixelSize));
    else if (format.hasProperty(QTextFormat::FontPointSize))
        rules << QStringLiteral("font-size:%1pt").arg(format.fontPointSize());
    if (format.hasProperty(QTextFormat::FontWeight))
        rules << QStringLiteral("font-weight:%1").arg(format.fontWeight());
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        rules << QStringLiteral("background-color:%1").arg(format.background().color().name(QColor::HexArgb));
    return rules.join(QLatin1Char(';'));
}

QString span(const QString& text, const QTextCharFormat& format)
{
    // Escaping comes first: done after the line breaks, it would turn the inserted tags into
    // visible text.
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    // White space kept as typed (a chapter's indentation), so the text wraps as TextLines measured.
    return QStringLiteral("<span style=\"white-space:pre-wrap;%1\">%2</span>").arg(css(format), escaped);
}

// The pieces up to `length` characters of their text.
QList<TextHighlightPiece> cut(const QList<TextHighlightPiece>& pieces, qsizetype length)
{
    QList<TextHighlightPiece> out;
    for (const TextHighlightPiece& piece : pieces) {
        if (length <= 0)
            break;
        out.append({piece.text.left(length), piece.highlighted});
        // Taking off the whole piece can make `length` negative, which ends the loop. With pieces
        // of 4 and 3 characters and a length of 5, the first is kept whole, the second gives 1
        // character and `length` ends at -2.
        length -= piece.text.size();
    }
    return out;
}

} // namespace text_highlight

TextHighlight::TextHighlight(const QTextCharFormat& style, const QTextCharFormat& highlightStyle, const QString& text,
                             const QString& keyword, std::optional<int> maxLines, Qt::TextElideMode overflow,
                             QWidget* parent)
    : QLabel(parent),
      _style(style),
      _highlightStyle(highlightStyle),
      _text(text),
      _keyword(keyword),
      _maxLines(maxLines),
      _overflow(overflow)
{
    setTextFormat(Qt::RichText);
    setWordWrap(!_maxLines || *_maxLines != 1);
    setTextInteractionFlags(Qt::NoTextInteraction);
    rebuild();
}

QList<TextHighlightPiece> TextHighlight::pieces(const QString& text, const QString& keyword)
{
    // An empty keyword is found at every position without moving `from` on, so the loop below
    // would not end.
    if (keyword.isEmpty())
        return {{text, false}};
    QList<TextHighlightPiece> out;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(keyword); at >= 0; at = text.indexOf(keyword, from)) {
        if (at > from)
            out.append({text.mid(from, at - from), false});
        out.append({keyword, true});
        // The search goes on after the match, so "aaa" with keyword "aa" gives a highlighted "aa"
        // and a plain "a".
        from = at + keyword.size();
    }
    // An empty text still gives one empty plain piece, while a text ending in the keyword gets no
    // empty tail.
    if (from < text.size() || out.isEmpty())
        out.append({text.mid(from), false});
    return out;
}

QFont TextHighlight::styleFont() const
{
    QFont font = this->font();
    if (_style.hasProperty(QTextFormat::FontPixelSize))
        font.setPixelSize(_style.intProperty(QTextFormat::FontPixelSize));
    if (_style.hasProperty(QTextFormat::FontFamilies))
        font.setFamilies(_style.fontFamilies().toStringList());
    if (_style.hasProperty(QTextFormat::FontWeight))
        font.setWeight(QFont::Weight(_style.fontWeight()));
    return font;
}

void TextHighlight::rebuild()
{
    using namespace text_highlight;
    const QFont font = styleFont();
    const int width = contentsRect().width();
    QList<TextHighlightPiece> shown = pieces(_text, _keyword);
    if (_maxLines && *_maxLines == 1 && _overflow != Qt::ElideNone && width > 0) {
        // The shortened text is searched again, so a keyword broken by the ellipsis loses its
        // highlight. The branch for several lines cuts finished pieces instead, and there the part
        // of a keyword that is kept stays highlighted.
        shown = pieces(QFontMetrics(font).elidedText(_text, _overflow, width), _keyword);
    } else if (_maxLines && *_maxLines > 1 && _overflow != Qt::ElideNone && width > 0) {
        // Wrapped at word boundaries, as the label wraps its text.
        const TextLines fit = TextLines::fit(_text, font, width, *_maxLines, QTextOption::WordWrap);
        if (fit.elided) {
            shown = cut(shown, fit.kept);
            shown.append({TextLines::kEllipsis, false});
        }
    }
    QString html;
    for (const TextHighlightPiece& piece : shown)
        html += span(piece.text, piece.highlighted ? _highlightStyle : _style);
    setText(html);
    // The limit on height holds even when nothing was shortened, as with ElideNone. Two lines with
    // a spacing of 18 and no margins give 36.
    if (_maxLines && *_maxLines > 0)
        setMaximumHeight(QFontMetrics(font).lineSpacing() * *_maxLines + contentsMargins().top()
                         + contentsMargins().bottom());
}

void TextHighlight::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    // Only a new width changes where the text is cut. The height is left out because rebuild can
    // change it itself through the maximum height.
    if (_maxLines && *_maxLines > 0 && event->size().width() != event->oldSize().width())
        rebuild();
}
