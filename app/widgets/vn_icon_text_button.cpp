/*
 * Places a child on an ink well and connects the tap callbacks to it. The well fills the whole
 * box, so the area around the child reacts as well.
 */
#include "app/widgets/vn_icon_text_button.h"

#include "lumenkit/utils/rv_multi_click_util.h"
#include "lumenkit/widgets/button/rv_ink_well.h"

#include <QHBoxLayout>

VnIconTextButton::VnIconTextButton(QWidget* child, const VnIconTextButtonOptions& options, QWidget* parent)
    : QWidget(parent)
{
    // This wrapper stretches with the well while the child inside keeps its own size in the
    // middle.
    auto* centre = new QWidget;
    auto* centreLayout = new QHBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->addWidget(child, 0, Qt::AlignCenter);
    _inkWell = new RvInkWell(centre);
    _inkWell->setRadius(options.radius);
    _inkWell->setSplash(true);
    if (!options.tooltip.isEmpty())
        _inkWell->setTooltipText(options.tooltip);
    _inkWell->setOnTap(RvMultiClickUtil::guarded(options.onTap, options.guard));
    // Set only when a callback exists, since the lambda calls it unchecked; the click position is
    // dropped.
    if (options.onSecondaryTap)
        _inkWell->setOnSecondaryTapUp([onSecondary = options.onSecondaryTap](QPointF) { onSecondary(); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_inkWell);
    if (options.size)
        setFixedSize(*options.size);
    else
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}
