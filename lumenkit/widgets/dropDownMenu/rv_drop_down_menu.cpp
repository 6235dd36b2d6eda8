/*
 * Opens popup lists through showMenu in two ways: the controller anchors one below its attached
 * control, and the static function opens one at a position the caller supplies, such as one from
 * positionAt. Both turn the entries into popup items that carry the entry as a QVariant, and
 * unpack it again when a choice comes back. The link from controller to control is a QPointer, so
 * a destroyed control reads as null.
 */
#include "lumenkit/widgets/dropDownMenu/rv_drop_down_menu.h"

#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/overlay/rv_overlay_host.h"

#include <QVBoxLayout>

namespace rv_drop_down_menu_detail {

// The two openers differ only in elevation and height limit; radius and background are shared.
RvPopupMenuStyle listStyle(double elevation, double maxHeight)
{
    RvPopupMenuStyle style;
    style.elevation = elevation;
    style.radius = 8;
    style.color = QColor::fromRgba(RvThemeManager::getDialogConfig().backgroundColor.value_or(0xFFFFFFFF));
    style.maxHeight = maxHeight;
    return style;
}

} // namespace rv_drop_down_menu_detail

RvDropDownMenu::RvDropDownMenu(QWidget* child, std::function<void(const RvDropMenuData&)> onSelected,
                               RvDropDownMenuController* controller, QWidget* parent)
    : QWidget(parent), _child(child), _onSelected(std::move(onSelected))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
    setController(controller);
}

// Null leaves the existing link alone. The link is stored in the controller, not here, so a
// controller serves the control attached to it last.
void RvDropDownMenu::setController(RvDropDownMenuController* controller)
{
    if (controller)
        controller->_menu = this;
}

RvPopupMenuCard* RvDropDownMenuController::showPopMenu(const QList<RvDropMenuData>& entries)
{
    RvDropDownMenu* menu = _menu;
    if (!menu || !menu->isVisible())
        return nullptr;
    RvOverlayHost* host = RvOverlayHost::of(menu);
    if (!host)
        return nullptr;
    // A rectangle of the control's own size directly below it.
    const double h = menu->height();
    // For a 120 by 32 control these are the local corners (0, 32) and (120, 64), each mapped to
    // overlay coordinates to go with the host's size used below.
    const QPointF topLeft = tapLocalToOverlay(menu, QPointF(0, h));
    const QPointF bottomRight = tapLocalToOverlay(menu, QPointF(menu->width(), 2 * h));
    const RvRelativeRect position = RvRelativeRect::fromRect(QRectF(topLeft, bottomRight), QSizeF(host->host()->size()));
    // The callback can run long after this call, when the control may be gone, so it checks a weak
    // pointer instead of capturing menu itself.
    QPointer<RvDropDownMenu> target(menu);
    return showMenu(menu, position, RvDropMenuData::buildPopItems(entries),
                    rv_drop_down_menu_detail::listStyle(0, kMaxListHeight), this,
                    [target](const std::optional<QVariant>& value) {
                        if (value && target && target->_onSelected)
                            target->_onSelected(value->value<RvDropMenuData>());
                    });
}

RvPopupMenuCard* RvDropDownMenu::showPopMenu(QWidget* context, const RvRelativeRect& position,
                                             const RvDropMenuData::IconBuilder& iconBuilder,
                                             const QList<RvDropMenuData>& entries,
                                             std::function<void(const RvDropMenuData&)> onChosen, QObject* receiver)
{
    if (!context)
        return nullptr;
    return showMenu(context, position, RvDropMenuData::buildPopItems(entries, iconBuilder),
                    rv_drop_down_menu_detail::listStyle(3, kMaxStaticHeight), receiver ? receiver : context,
                    [onChosen = std::move(onChosen)](const std::optional<QVariant>& value) {
                        if (value && onChosen)
                            onChosen(value->value<RvDropMenuData>());
                    });
}

RvRelativeRect RvDropDownMenu::positionAt(QWidget* context, QPointF local)
{
    RvOverlayHost* host = RvOverlayHost::of(context);
    const QPointF at = tapLocalToOverlay(context, local);
    // Without an overlay host the position is measured against the context's own size.
    const QSizeF area = host ? QSizeF(host->host()->size()) : QSizeF(context->size());
    return RvRelativeRect::fromRect(QRectF(at, QSizeF(0, 0)), area);
}
