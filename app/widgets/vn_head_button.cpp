#include "app/widgets/vn_head_button.h"

#include <QHBoxLayout>

VnHeadButton::VnHeadButton(QWidget* child, const VnHeadButtonOptions& options, QWidget* parent) : QWidget(parent)
{
    QWidget* face = child;
    if (!options.size) {
        face = new QWidget;
        auto* padded = new QHBoxLayout(face);
        padded->setContentsMargins(6, 0, 6, 0);
        padded->addWidget(child, 0, Qt::AlignCenter);
    }
    VnIconTextButtonOptions box;
    box.size = options.size;
    box.tooltip = options.tooltip;
    box.guard = options.guard;
    box.onTap = options.onTap;
    box.onSecondaryTap = options.onSecondaryTap;
    box.radius = options.size ? options.size->width() / 2.0 : 6;
    _button = new VnIconTextButton(face, box);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_button);
    if (options.size)
        setFixedSize(*options.size);
    else
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}
