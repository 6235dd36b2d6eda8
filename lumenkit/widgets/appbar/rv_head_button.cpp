#include "lumenkit/widgets/appbar/rv_head_button.h"

#include "lumenkit/utils/rv_multi_click_util.h"
#include "lumenkit/widgets/button/rv_icon_button.h"
#include "lumenkit/widgets/button/rv_ink_well.h"

#include <QHBoxLayout>

RvHeadButton::RvHeadButton(RvHeadButtonType type, QWidget* child, std::function<void()> onTap, const QString& tooltip,
                           bool guard, QWidget* parent)
    : QWidget(parent), _type(type)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (type == RvHeadButtonType::icon) {
        auto* button = new RvIconButton(child, 32, std::move(onTap), guard, tooltip);
        _inkWell = button->inkWell();
        layout->addWidget(button, 0, Qt::AlignCenter);
        return;
    }
    QPalette palette = child->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    child->setPalette(palette);
    QFont font = child->font();
    font.setPixelSize(14);
    child->setFont(font);
    _inkWell = new RvInkWell(child);
    _inkWell->setRadius(4);
    _inkWell->setPadding(4, 10);
    _inkWell->setSplash(true);
    if (!tooltip.isEmpty())
        _inkWell->setTooltipText(tooltip);
    _inkWell->setOnTap(RvMultiClickUtil::guarded(std::move(onTap), guard));
    layout->addWidget(_inkWell, 0, Qt::AlignCenter);
}
