/*
 * Stacks the given widgets in a padded column and paints a rounded, tinted box behind them, with
 * both paint colours derived on each call.
 */
#include "app/widgets/setting_card_view.h"

#include <QPainter>
#include <QVBoxLayout>

SettingCardView::SettingCardView(const QColor& color, const QList<QWidget*>& children, QWidget* parent)
    : QWidget(parent), _color(color)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(0);
    for (QWidget* child : children)
        column->addWidget(child);
}

QColor SettingCardView::fillColor() const
{
    QColor fill = _color;
    // Replaces the alpha the colour came with instead of scaling it.
    fill.setAlphaF(0.15f);
    return fill;
}

QColor SettingCardView::borderColor() const
{
    QColor border = QColor::fromRgba(0xFF9E9E9E);
    border.setAlphaF(0.05f);
    return border;
}

void SettingCardView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(borderColor(), 1));
    p.setBrush(fillColor());
    // A 1 px pen is centred on its path, so the half-pixel inset puts the border exactly on the
    // outermost pixels.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}
