/*
 * Draws a text in one of three states: whole when it fits, folded with a label over its end, or
 * opened with a link after it. exceeds() separates the first state from the other two and _opened
 * picks between those. Sizes, link areas and painting all come from layOut() with the same text,
 * font and width, so they agree without a cached layout. Clicks are tested against the two areas
 * and end in setOpened(), which asks the parent layout for a new height.
 */
#include "lumenkit/widgets/expand/rv_expandable_text.h"

#include "lumenkit/resources/l10n/rv_intl.h"
#include "lumenkit/theme/rv_theme_manager.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace rv_expandable_text_detail {

// Room left of the label's words where the text fades out. moreRect() adds it to the width and
// paintEvent() takes it off again, so both must use this value.
constexpr int kMorePaddingLeft = 22;

// The text laid out right-aligned at a width; every line is placed, one under another.
struct Laid {
    std::unique_ptr<QTextLayout> layout;
    double height = 0;
};

Laid layOut(const QString& text, const QFont& font, int width, const QList<QTextLayout::FormatRange>& formats = {})
{
    Laid laid;
    laid.layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option(Qt::AlignRight);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    laid.layout->setTextOption(option);
    laid.layout->setFormats(formats);
    laid.layout->beginLayout();
    double y = 0;
    for (;;) {
        QTextLine line = laid.layout->createLine();
        if (!line.isValid())
            break;
        // A line has its height only after its width is set, so this comes before the position and
        // the sum. The width is kept at 1 or more for a view that has no width yet.
        line.setLineWidth(std::max(1, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    laid.layout->endLayout();
    laid.height = y;
    return laid;
}

QColor accent()
{
    return QColor::fromRgba(RvThemeManager::getCommonConfig().accentColor.value_or(0xFF0A84FF));
}

} // namespace rv_expandable_text_detail

// At least one line is kept, so that lineAt(_maxLines - 1) has a valid index. Mouse tracking
// delivers moves with no button held, which the link cursor needs.
RvExpandableText::RvExpandableText(const QString& text, int maxLines, const QFont& font, const QColor& color,
                                   QWidget* parent)
    : QWidget(parent), _text(text), _maxLines(std::max(1, maxLines)), _font(font), _color(color)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setMouseTracking(true);
}

QString RvExpandableText::moreText() const
{
    return RvIntl::currentResource().more();
}

// The leading space parts the link from the text; collapseRect() skips exactly this one character.
QString RvExpandableText::collapseText() const
{
    return QStringLiteral(" ") + RvIntl::currentResource().collapse();
}

// Measures the text without the link, so the answer does not change when the view opens or folds.
bool RvExpandableText::exceeds(int width) const
{
    return rv_expandable_text_detail::layOut(_text, _font, width).layout->lineCount() > _maxLines;
}

void RvExpandableText::setOpened(bool opened)
{
    if (_opened == opened)
        return;
    _opened = opened;
    updateGeometry();
    update();
}

// For a text of 5 lines of 20 px and a limit of 2, the folded height is 40. Opened it is 100, or
// 120 if the link wraps onto a sixth line. Fractions are rounded up so the last line is not cut.
int RvExpandableText::heightForWidth(int width) const
{
    using namespace rv_expandable_text_detail;
    if (!exceeds(width))
        return int(std::ceil(layOut(_text, _font, width).height));
    if (_opened)
        return int(std::ceil(layOut(_text + collapseText(), _font, width).height));
    const Laid laid = layOut(_text, _font, width);
    double h = 0;
    // exceeds() has shown that there are more than _maxLines lines, so each index is valid.
    for (int i = 0; i < _maxLines; ++i)
        h += laid.layout->lineAt(i).height();
    return int(std::ceil(h));
}

QSize RvExpandableText::sizeHint() const
{
    const int w = std::max(width(), 100);
    return QSize(QFontMetrics(_font).horizontalAdvance(_text.left(40)), heightForWidth(w));
}

QSize RvExpandableText::minimumSizeHint() const
{
    return QSize(0, QFontMetrics(_font).height());
}

// The label's area at the right end of the last line shown: with a label 28 px wide in a view of
// 300 px it is 50 px wide and starts at 250. It is measured from the text's top, so a view made
// taller than its text does not move it. An empty rectangle contains no point, which the mouse
// handlers rely on.
QRectF RvExpandableText::moreRect() const
{
    if (_opened || !exceeds(width()))
        return {};
    const QFontMetricsF metrics(_font);
    const double w = metrics.horizontalAdvance(moreText()) + rv_expandable_text_detail::kMorePaddingLeft;
    const double lineH = rv_expandable_text_detail::layOut(_text, _font, width()).layout->lineAt(_maxLines - 1).height();
    const double bottom = heightForWidth(width());
    return QRectF(width() - w, bottom - lineH, w, lineH);
}

QRectF RvExpandableText::collapseRect() const
{
    using namespace rv_expandable_text_detail;
    if (!_opened || !exceeds(width()))
        return {};
    const QString full = _text + collapseText();
    const Laid laid = layOut(full, _font, width());
    const int start = int(_text.size()) + 1; // the link's words, after the space
    QTextLine line = laid.layout->lineForTextPosition(start);
    if (!line.isValid())
        return {};
    const double x0 = line.cursorToX(start);
    const double x1 = line.cursorToX(int(full.size()));
    // In right-to-left text the end of the link lies left of its start, hence the minimum and the
    // absolute width.
    return QRectF(std::min(x0, x1), line.y(), std::abs(x1 - x0), line.height());
}

void RvExpandableText::paintEvent(QPaintEvent*)
{
    using namespace rv_expandable_text_detail;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(_color);
    if (!exceeds(width())) {
        layOut(_text, _font, width()).layout->draw(&p, QPointF(0, 0));
        return;
    }
    if (_opened) {
        // The range must begin where the appended link begins, at the length of the plain text;
        // the text before it keeps the pen's colour.
        QTextLayout::FormatRange link;
        link.start = int(_text.size());
        link.length = int(collapseText().size());
        link.format.setForeground(accent());
        const Laid laid = layOut(_text + collapseText(), _font, width(), {link});
        laid.layout->draw(&p, QPointF(0, 0));
        return;
    }
    // Folded: the first lines, cut off without an ellipsis, then the label over the end.
    const Laid laid = layOut(_text, _font, width());
    // Lines are drawn one by one because drawing the whole layout would paint the hidden ones too.
    for (int i = 0; i < _maxLines; ++i)
        laid.layout->lineAt(i).draw(&p, QPointF(0, 0));
    const QRectF more = moreRect();
    // The white starts partly transparent and is solid from the middle on. In an area 50 px wide
    // it is solid from 25 px, while the label's box starts at 22, so the text does not show
    // through most of the label.
    QLinearGradient fade(more.topLeft(), more.topRight());
    fade.setColorAt(0, QColor(255, 255, 255, 100));
    fade.setColorAt(0.5, Qt::white);
    fade.setColorAt(1, Qt::white);
    p.fillRect(more, fade);
    p.setFont(_font);
    p.setPen(accent());
    p.drawText(more.adjusted(kMorePaddingLeft, 0, 0, 0), Qt::AlignRight | Qt::AlignVCenter, moreText());
}

void RvExpandableText::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    // At most one of the two areas is non-empty in a given state. The else keeps a click that has
    // just opened the text from being tested against the link that now appears.
    if (moreRect().contains(at))
        setOpened(true);
    else if (collapseRect().contains(at))
        setOpened(false);
}

void RvExpandableText::mouseMoveEvent(QMouseEvent* event)
{
    const bool onLink = moreRect().contains(event->position()) || collapseRect().contains(event->position());
    setCursor(onLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
}
