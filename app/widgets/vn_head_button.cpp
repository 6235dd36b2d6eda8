/*
 * Puts a child widget on one of two kinds of button, chosen by whether options.items is set. Both
 * forms share the face made by paddedFace and end with the same sizing step. The menu form uses
 * items and onItem, the plain form uses the tap callbacks and the guard, and only the pointer of
 * the form built is set.
 */
#include "app/widgets/vn_head_button.h"

#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu_button.h"

#include <QHBoxLayout>
#include <memory>

namespace {

// Without a fixed size the face keeps 6 of room on either side of the child.
QWidget* paddedFace(QWidget* child, bool sized)
{
    if (sized)
        return child;
    auto* face = new QWidget;
    auto* padded = new QHBoxLayout(face);
    padded->setContentsMargins(6, 0, 6, 0);
    padded->addWidget(child, 0, Qt::AlignCenter);
    return face;
}

} // namespace

VnHeadButton::VnHeadButton(QWidget* child, const VnHeadButtonOptions& options, QWidget* parent) : QWidget(parent)
{
    QWidget* face = paddedFace(child, options.size.has_value());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (options.items) {
        // Both callbacks outlive the options reference, so they share one copy of the list; the
        // index reported by the menu therefore refers to the same entries it was built from.
        auto items = std::make_shared<QList<RvPopMenuItemData>>(*options.items);
        RvPopupMenuButtonOptions menu;
        menu.itemBuilder = [items] { return RvHeadButton::buildItems(*items); };
        menu.onSelected = [items, onItem = options.onItem](const QVariant& value) {
            const int index = value.toInt();
            if (onItem && index >= 0 && index < items->size())
                onItem(index, items->at(index));
        };
        menu.tooltip = options.tooltip;
        // The library's menu button is as wide as twice its splash radius: without a size it must
        // still hold the padded face.
        const QSize faceSize = face->sizeHint();
        // A 20 × 20 child becomes a 32 × 20 face, so the radius is 16 and the button 32 wide. With
        // a size given, half its width is used instead.
        menu.splashRadius = options.size ? options.size->width() / 2.0
                                         : std::max({6, faceSize.width(), faceSize.height()}) / 2.0;
        menu.position = RvPopupMenuPosition::under;
        menu.menuRadius = 5;
        menu.menuColor = QColor::fromRgba(RvThemeManager::getDialogConfig().backgroundColor.value_or(0xFFFFFFFF));
        _menu = new RvPopupMenuButton(face, std::move(menu));
        layout->addWidget(_menu, 0, Qt::AlignCenter);
    } else {
        VnIconTextButtonOptions box;
        box.size = options.size;
        box.tooltip = options.tooltip;
        box.guard = options.guard;
        box.onTap = options.onTap;
        box.onSecondaryTap = options.onSecondaryTap;
        box.radius = options.size ? options.size->width() / 2.0 : 6;
        _button = new VnIconTextButton(face, box);
        layout->addWidget(_button);
    }
    // Without a size the Fixed policy holds the button at its size hint, so a layout neither
    // stretches nor squeezes it.
    if (options.size)
        setFixedSize(*options.size);
    else
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}
