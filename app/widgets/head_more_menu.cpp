/*
 * Styles a head bar for a panel, collects menu entries and builds the button that opens them. A
 * page gathers its entries with add() and passes the list to button(), whose callback turns a
 * chosen entry back into its key.
 */
#include "app/widgets/head_more_menu.h"

#include "app/widgets/vn_svg_image.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"

#include <QPointer>

namespace head_more_menu {

void panelLook(RvHeadBarOptions& head, const QColor& ink)
{
    head.backgroundColor = Qt::transparent;
    head.textColor = ink;
    head.iconColor = ink;
    head.hideCaption = true;
}

void add(QList<RvPopMenuItemData>& entries, const QString& text, const QString& key)
{
    RvPopMenuItemData entry;
    entry.text = text;
    entry.value = key;
    entries.append(entry);
}

RvHeadButton* button(QObject* owner, const QList<RvPopMenuItemData>& entries, const QColor& ink, int iconSize,
                     const QString& tooltip, std::function<void(const QString& key)> choose)
{
    // The guarded pointer turns null when the owner is destroyed, so a choice made after that is
    // dropped instead of running into a dead page.
    QPointer<QObject> guard(owner);
    return new RvHeadButton(new VnSvgImage(QStringLiteral("assets/images/svg/ic_svg_more_point.svg"), ink, iconSize),
                            entries,
                            [guard, choose = std::move(choose)](int, const RvPopMenuItemData& entry) {
                                if (guard)
                                    choose(entry.value.value_or(QString()));
                            },
                            tooltip);
}

} // namespace head_more_menu
