#include "app/pages/my_book/book_detail/planning_paint.h"

#include "app/utils/theme_utils.h"
#include "lumenkit/theme/rv_theme_manager.h"

#include <QFontMetrics>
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
        if (lines.size() == maxLines - 1 && line.textStart() + line.textLength() < text.size())
            piece = metrics.elidedText(text.mid(line.textStart()).replace(u'\n', u' '), Qt::ElideRight, width);
        lines << piece.trimmed();
    }
    layout.endLayout();
    return lines;
}
