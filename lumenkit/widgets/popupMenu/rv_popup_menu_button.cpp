/*
 * Wraps an icon button whose click and the public showButtonMenu call take the same path: the
 * widget's box is mapped into overlay coordinates, turned into distances from the overlay's edges
 * and passed to showMenu together with the entries just built.
 */
#include "lumenkit/widgets/popupMenu/rv_popup_menu_button.h"

#include "lumenkit/widgets/button/rv_icon_button.h"
#include "lumenkit/widgets/overlay/rv_overlay_host.h"

#include <QHBoxLayout>

RvPopupMenuButton::RvPopupMenuButton(QWidget* icon, RvPopupMenuButtonOptions options, QWidget* parent)
    : QWidget(parent), _options(std::move(options))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString tooltip = _options.tooltip.isNull() ? QStringLiteral("显示菜单") : _options.tooltip;
    _button = new RvIconButton(icon, int(2 * _options.splashRadius), [this] { showButtonMenu(); }, false, tooltip);
    layout->addWidget(_button, 0, Qt::AlignCenter);
}

QRectF RvPopupMenuButton::anchorRect() const
{
    const QPointF topLeft = tapLocalToOverlay(this, QPointF(0, 0));
    QRectF rect(topLeft, QSizeF(size()));
    // With under, a button 32 high at y = 100 yields an anchor from 132 to 164, so the menu starts
    // from its lower edge.
    if (_options.position == RvPopupMenuPosition::under)
        rect.translate(0, height());
    return rect;
}

RvPopupMenuCard* RvPopupMenuButton::showButtonMenu()
{
    RvOverlayHost* host = RvOverlayHost::of(this);
    if (!host || !_options.itemBuilder)
        return nullptr;
    const QList<RvPopupMenuItem*> entries = _options.itemBuilder();
    if (entries.isEmpty())
        return nullptr;
    RvPopupMenuStyle style;
    style.elevation = _options.elevation;
    style.radius = _options.menuRadius;
    style.color = _options.menuColor;
    const RvRelativeRect position = RvRelativeRect::fromRect(anchorRect(), QSizeF(host->host()->size()));
    // Copied so that the callback holds no pointer into the button, which may be destroyed while
    // the menu is open.
    auto onSelected = _options.onSelected;
    return showMenu(this, position, entries, style, this, [onSelected](const std::optional<QVariant>& value) {
        if (value && onSelected)
            onSelected(*value);
    });
}
