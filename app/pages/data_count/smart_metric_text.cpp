/*
 * Splits a short text into numbers, units and the rest, and paints the pieces side by side, each
 * in its own style. The constructor does the splitting once; sizeHint() and paintEvent() then walk
 * the same spans and take their fonts from styleOf(), so measuring and painting must keep to the
 * same order and fonts.
 */
#include "app/pages/data_count/smart_metric_text.h"

#include <QPainter>
#include <QRegularExpression>
#include <algorithm>

using namespace Qt::StringLiterals;

// With this order "120 字/小时" becomes the number "120", the unit " 字 " and the other text "/小时".
const QStringList& smart_metric::reportUnits()
{
    static const QStringList units = {u"年"_s, u"月"_s, u"个"_s, u"日"_s, u"时"_s, u"分"_s, u"秒"_s,
                                      u"字"_s, u"天"_s, u"次"_s, u"章"_s, u"本"_s, u"字/小时"_s};
    return units;
}

// Walks the matches and keeps in at the end of the last one, so that text between matches is not
// lost. "3时 5分" gives "3", " 时 ", " ", "5" and " 分 ": the blank between the pairs is a span of its
// own. Digits without a unit stay in the other text.
QList<MetricSpan> smart_metric::spans(const QString& text, const QStringList& units)
{
    // Escaping makes a unit count literally even if it contains characters with a meaning in a
    // pattern.
    QStringList escaped;
    for (const QString& unit : units)
        escaped << QRegularExpression::escape(unit);
    // Alternatives are tried left to right, so the list's order decides between "字" and "字/小时".
    const QRegularExpression pattern(u"(\\d+)\\s*("_s + escaped.join(u'|') + u")"_s);

    QList<MetricSpan> out;
    qsizetype at = 0;
    auto matches = pattern.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        if (match.capturedStart() > at)
            out.append({MetricSpan::Kind::other, text.mid(at, match.capturedStart() - at)});
        out.append({MetricSpan::Kind::number, match.captured(1)});
        out.append({MetricSpan::Kind::unit, u" "_s + match.captured(2) + u" "_s});
        at = match.capturedEnd();
    }
    if (at < text.size())
        out.append({MetricSpan::Kind::other, text.mid(at)});
    return out;
}

SmartMetricText::SmartMetricText(const QString& text, MetricTextStyle number, MetricTextStyle unit,
                                 MetricTextStyle other, const QStringList& units, QWidget* parent)
    : QWidget(parent), _text(text), _spans(smart_metric::spans(text, units)), _number(std::move(number)),
      _unit(std::move(unit)), _other(std::move(other))
{
    setAccessibleName(text);
    // The height stays at the size hint, while the width may shrink or grow with the layout.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

const MetricTextStyle& SmartMetricText::styleOf(MetricSpan::Kind kind) const
{
    switch (kind) {
    case MetricSpan::Kind::number:
        return _number;
    case MetricSpan::Kind::unit:
        return _unit;
    case MetricSpan::Kind::other:
        break;
    }
    return _other;
}

QSize SmartMetricText::sizeHint() const
{
    // The largest ascent and the largest descent are found separately, since they may come from
    // different fonts: ascents of 20 and 15 with descents of 4 and 6 need a height of 26.
    int width = 0, ascent = 0, descent = 0;
    for (const MetricSpan& span : _spans) {
        const QFontMetrics metrics(styleOf(span.kind).font);
        width += metrics.horizontalAdvance(span.text);
        ascent = std::max(ascent, metrics.ascent());
        descent = std::max(descent, metrics.descent());
    }
    // An empty text still takes the height of one line in the other style.
    if (_spans.isEmpty()) {
        const QFontMetrics metrics(_other.font);
        ascent = metrics.ascent();
        descent = metrics.descent();
    }
    // The widths summed here are whole pixels, while painting advances by fractions; the extra
    // pixel leaves some room for the difference.
    return {width + 1, ascent + descent};
}

void SmartMetricText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    int ascent = 0;
    for (const MetricSpan& span : _spans)
        ascent = std::max(ascent, QFontMetrics(styleOf(span.kind).font).ascent());
    // One baseline for all spans; the line is cut at the widget's edge.
    double x = 0;
    for (const MetricSpan& span : _spans) {
        const MetricTextStyle& style = styleOf(span.kind);
        p.setFont(style.font);
        p.setPen(style.color);
        p.drawText(QPointF(x, ascent), span.text);
        x += QFontMetricsF(style.font).horizontalAdvance(span.text);
    }
}
