/*
 * Shows a short text in a thin rounded frame, either as a widget or painted straight into a
 * caller's rectangle. Both ways share one frame routine and the same rounding of the font size. A
 * caller that paints takes the font first, measures with paintedSize and then hands paint a
 * rectangle of that size with the same font and padding.
 */
#include "lumenkit/widgets/view/rv_tag_view.h"

#include "lumenkit/widgets/dialog/rv_dialog_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <cmath>

RvTagView::RvTagView(const QString& text, const QColor& textColor, const QColor& borderColor,
                     std::optional<double> fontSize, std::optional<QMargins> padding, QWidget* parent)
    : QWidget(parent), _border(borderColor)
{
    _label = RvDialogParts::label(text, int(std::lround(fontSize.value_or(12))), textColor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(padding.value_or(kPadding));
    layout->addWidget(_label);
    // Keeps a parent layout from stretching the frame beyond the label and its padding.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

namespace rv_tag_view {

void paintFrame(QPainter* painter, const QRect& rect, const QColor& border)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(border, 1));
    painter->setBrush(Qt::NoBrush);
    // Half a pixel inwards centres the 1-pixel pen on whole pixels: in a 40 wide rectangle the
    // line runs from 0.5 to 39.5 and stays inside.
    painter->drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    painter->restore();
}

} // namespace rv_tag_view

void RvTagView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    rv_tag_view::paintFrame(&painter, rect(), _border);
}

QFont RvTagView::font(std::optional<double> fontSize)
{
    // As the widget's label: the application font at the pixel size.
    QFont font;
    font.setPixelSize(int(std::lround(fontSize.value_or(12))));
    return font;
}

QSize RvTagView::paintedSize(const QString& text, const QFont& font, QMargins padding)
{
    const QFontMetrics metrics(font);
    // The frame adds nothing, as it lies within the padding: a text 30 wide and 15 high gives 42 ×
    // 23 with the default padding.
    return QSize(metrics.horizontalAdvance(text) + padding.left() + padding.right(),
                 metrics.height() + padding.top() + padding.bottom());
}

void RvTagView::paint(QPainter* painter, const QRect& rect, const QString& text, const QFont& font,
                      const QColor& textColor, const QColor& borderColor, QMargins padding)
{
    rv_tag_view::paintFrame(painter, rect, borderColor);
    painter->save();
    painter->setFont(font);
    painter->setPen(textColor);
    painter->drawText(rect.marginsRemoved(padding), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter->restore();
}
