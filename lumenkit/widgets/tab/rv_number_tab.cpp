/*
 * Draws a tab's text centred while it fits and left-aligned with a fading end when it doesn't, and
 * hangs an optional badge at the text's right end. Painting and badge placement both measure the
 * text with the current font. The badge gets its place in the resize handler.
 */
#include "lumenkit/widgets/tab/rv_number_tab.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

RvNumberTab::RvNumberTab(const QString& text, int badgeTop, std::function<QWidget*()> badgeBuilder, QWidget* parent)
    : QWidget(parent), _text(text), _badgeTop(badgeTop)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (badgeBuilder) {
        _badge = badgeBuilder();
        if (_badge)
            _badge->setParent(this);
    }
}

int RvNumberTab::labelWidth() const
{
    return fontMetrics().horizontalAdvance(_text);
}

void RvNumberTab::setLabelColor(const QColor& color)
{
    QPalette p = palette();
    if (p.color(QPalette::WindowText) == color)
        return;
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
    update();
}

void RvNumberTab::setPixelSize(int pixelSize)
{
    QFont f = font();
    f.setPixelSize(pixelSize);
    setFont(f);
    // The hint's width follows the font, so layouts have to ask again.
    updateGeometry();
}

QSize RvNumberTab::sizeHint() const
{
    return {labelWidth(), kHeight};
}

QSize RvNumberTab::minimumSizeHint() const
{
    // Zero lets a layout squeeze the tab below its text width, which is when the fade applies.
    return {0, 0};
}

void RvNumberTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeBadge();
}

void RvNumberTab::placeBadge()
{
    if (!_badge)
        return;
    const QSize size = _badge->sizeHint();
    // A tab 100 wide with a centred label of 60 gives 80, so a badge 20 wide spans 76 to 96. A
    // longer label counts as the tab's full width.
    const int labelRight = (width() + std::min(width(), labelWidth())) / 2;
    _badge->setGeometry(labelRight + 16 - size.width(), _badgeTop, size.width(), size.height());
}

void RvNumberTab::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor color = palette().color(QPalette::WindowText);
    const int textWidth = labelWidth();
    if (textWidth <= width()) {
        p.setPen(color);
        p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, _text);
        return;
    }
    // Too long: one line from the left, fading out over the last stretch.
    QLinearGradient fade(QPointF(width() * 0.8, 0), QPointF(width(), 0));
    fade.setColorAt(0, color);
    // Dropping only the alpha keeps the text's own hue throughout the fade.
    QColor clear = color;
    clear.setAlpha(0);
    fade.setColorAt(1, clear);
    p.setPen(QPen(QBrush(fade), 1));
    p.setClipRect(rect());
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, _text);
}
