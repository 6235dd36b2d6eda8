/*
 * Wraps one child in a layout without margins and fills its own area with a translucent black when
 * enabled, beneath the child, since a parent paints before its children.
 */
#include "app/widgets/mask_box.h"

#include <QPainter>
#include <QVBoxLayout>

const QColor MaskBox::kTint = QColor::fromRgba(0x61000000);

MaskBox::MaskBox(QWidget* child, QSize preferredSize, bool enabled, QWidget* parent)
    : QWidget(parent), _preferredSize(preferredSize), _enabled(enabled)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
}

void MaskBox::setEnabledMask(bool enabled)
{
    _enabled = enabled;
    update();
}

void MaskBox::paintEvent(QPaintEvent*)
{
    if (_enabled)
        QPainter(this).fillRect(rect(), kTint);
}
