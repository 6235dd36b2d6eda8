/*
 * Sizes a square widget and lays one ink well over all of it, so every tap, tooltip and highlight
 * goes through that well. The icon sits centred in a plain wrapper widget that is the well's only
 * child.
 */
#include "lumenkit/widgets/button/rv_icon_button.h"

#include "lumenkit/utils/rv_multi_click_util.h"
#include "lumenkit/widgets/button/rv_ink_well.h"

#include <QHBoxLayout>

RvIconButton::RvIconButton(QWidget* icon, int size, std::function<void()> onTap, bool guard, const QString& tooltip,
                           QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(size, size);
    auto* centre = new QWidget;
    auto* centreLayout = new QHBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->addWidget(icon, 0, Qt::AlignCenter);
    _inkWell = new RvInkWell(centre, this);
    // Half the side rounds the well to a circle: 32 gives 16, 33 gives 16.5.
    _inkWell->setRadius(size / 2.0);
    _inkWell->setGeometry(0, 0, size, size);
    if (!tooltip.isEmpty())
        _inkWell->setTooltipText(tooltip);
    _inkWell->setOnTap(RvMultiClickUtil::guarded(std::move(onTap), guard));
}
