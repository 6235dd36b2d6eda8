/*
 * Supplies the colours, pixel fonts, wrapped lines and attribute rows of the painted planning
 * lists. With a host colour, text uses it, the border is a faint form of it and the tile has no
 * fill; otherwise theme or fixed colours apply. Wrapping and painting lines are separate steps
 * that need the same font and width to agree.
 */
#include "app/pages/my_book/book_detail/planning_paint.h"

#include "app/utils/theme_utils.h"
#include "lumenkit/theme/rv_theme_manager.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

QColor planningTextColor(const std::optional<QColor>& host)
{
    if (host)
        return *host;
    return ThemeUtils::isDarkMode() ? QColor(Qt::white) : QColor(Qt::black);
}

QColor planningBorderColor(const std::optional<QColor>& host)
{
    return host ? ThemeUtils::withOpacity(*host, 0.1) : ThemeUtils::withOpacity(QColor::fromRgba(0xFFCCCCCC), 0.5);
}

QColor planningTileFill(const std::optional<QColor>& host)
{
    if (host)
        return Qt::transparent;
    return QColor::fromRgba(RvThemeManager::getCommonConfig().cardBgColor.value_or(0xFFFFFFFF));
}

QFont planningFont(int pixels, QFont::Weight weight)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QStringList planningWrapLines(const QString& text, const QFont& font, int width, int maxLines)
{
    QStringList lines;
    const QFontMetrics metrics(font);
    QString flat = text;
    // QTextLayout breaks at a line separator, not at a newline. One character replaces one, so the
    // positions found in this copy also fit the original text.
    flat.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(flat, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        QString piece = text.mid(line.textStart(), line.textLength());
        // The last allowed line takes the whole rest of the text, with newlines as spaces, and
        // cuts that to the width. With maxLines 2 and 50 characters, a second line starting at 20
        // is made from characters 20 to 49; a rest that fits is shown whole.
        if (lines.size() == maxLines - 1 && line.textStart() + line.textLength() < text.size())
            piece = metrics.elidedText(text.mid(line.textStart()).replace(u'\n', u' '), Qt::ElideRight, width);
        lines << piece.trimmed();
    }
    layout.endLayout();
    return lines;
}

void planningPaintLines(QPainter& painter, const QRect& box, const QStringList& lines, const QFont& font,
                        const QColor& color)
{
    painter.setFont(font);
    painter.setPen(color);
    const int step = QFontMetrics(font).lineSpacing();
    // The box gives left, top and width only; its height does not limit how many lines are drawn.
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter.drawText(QRect(box.left(), box.top() + int(i) * step, box.width(), step), Qt::AlignLeft | Qt::AlignVCenter,
                         lines[i]);
}

void planningPaintAttr(QPainter& painter, const QRect& row, const CardAttrEntity& attr, const QFont& font,
                       const QColor& ink, int gap)
{
    const QFontMetrics metrics(font);
    painter.setFont(font);
    const QString name = metrics.elidedText(attr.name, Qt::ElideRight, row.width() / 2);
    painter.setPen(ink);
    painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, name);
    // The value starts after the name as cut, so a short name leaves it more room. In a row 200
    // wide from 0, a name of 40 and a gap of 8 put the value at 48 with 199 - 48 = 151 pixels.
    const int valueLeft = row.left() + metrics.horizontalAdvance(name) + gap;
    const int width = std::max(0, row.right() - valueLeft);
    painter.setPen(ThemeUtils::withOpacity(ink, 0.7));
    painter.drawText(QRect(valueLeft, row.top(), width, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(attr.value, Qt::ElideRight, width));
}
