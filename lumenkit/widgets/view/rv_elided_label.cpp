/*
 * Draws one line of text cut to the current width; the cut text is worked out at each paint and
 * never stored, so resizing needs no extra handling.
 */
#include "lumenkit/widgets/view/rv_elided_label.h"

#include <QPainter>

RvElidedLabel::RvElidedLabel(const QString& text, Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent), _text(text), _alignment(alignment)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void RvElidedLabel::setText(const QString& text)
{
    _text = text;
    // The size hint depends on the text, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QString RvElidedLabel::shownText() const
{
    return fontMetrics().elidedText(_text, Qt::ElideRight, contentsRect().width());
}

QSize RvElidedLabel::sizeHint() const
{
    const QMargins m = contentsMargins();
    // One pixel more than the measured text, as slack against eliding at the hinted width.
    return QSize(fontMetrics().horizontalAdvance(_text) + 1 + m.left() + m.right(),
                 fontMetrics().height() + m.top() + m.bottom());
}

void RvElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(contentsRect(), int(_alignment) | Qt::TextSingleLine, shownText());
}
