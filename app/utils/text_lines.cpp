#include "app/utils/text_lines.h"

#include <QFontMetricsF>
#include <QTextLayout>

TextLines TextLines::fit(const QString& text, const QFont& font, int width, int maxLines, QTextOption::WrapMode wrap)
{
    TextLines out;
    out.kept = text.size();
    if (text.isEmpty() || maxLines < 1)
        return out;
    QString laidOut = text;
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, font);
    QTextOption option;
    option.setWrapMode(wrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qsizetype lastStart = 0;
    qsizetype lastLength = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        if (out.lines.size() == maxLines) {
            out.elided = true;
            break;
        }
        line.setLineWidth(width);
        lastStart = line.textStart();
        lastLength = line.textLength();
        out.lines << text.mid(lastStart, lastLength).remove(QLatin1Char('\n'));
    }
    layout.endLayout();
    if (!out.elided)
        return out;
    // The last line keeps what fits beside the ellipsis, without the space or break that ended it.
    const QFontMetricsF metrics(font);
    QString last = text.mid(lastStart, lastLength);
    const auto chopOne = [&last] { last.chop(last.size() > 1 && last.back().isLowSurrogate() ? 2 : 1); };
    while (!last.isEmpty() && last.back().isSpace())
        chopOne();
    while (!last.isEmpty() && metrics.horizontalAdvance(last + kEllipsis) > width)
        chopOne();
    out.kept = lastStart + last.size();
    out.lines.last() = last + kEllipsis;
    return out;
}
