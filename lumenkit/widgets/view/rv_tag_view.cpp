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
    layout->setContentsMargins(padding.value_or(QMargins(6, 4, 6, 4)));
    layout->addWidget(_label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void RvTagView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(_border, 1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
}
