#pragma once
// One entry of a drop-down or right-click list, and the popup entries built from a list of them:
// a 47.5-high row of an optional icon and the label (14, one line, the accent colour when selected),
// each but the last with a divider under it indented by 16.
#include "lumenkit/widgets/popupMenu/rv_popup_menu_item.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <functional>
#include <optional>

struct RvDropMenuData {
    QString text;
    std::optional<QString> value;   // the caller's key of the entry
    bool selected = false;
    std::optional<int> intValue;    // the caller's number of the entry

    // Returns an icon for an entry, or nullptr for none.
    using IconBuilder = std::function<QWidget*(const RvDropMenuData&)>;
    // One popup entry per data entry, in order; each item's value is its entry.
    static QList<RvPopupMenuItem*> buildPopItems(const QList<RvDropMenuData>& entries, const IconBuilder& iconBuilder = {});
};

Q_DECLARE_METATYPE(RvDropMenuData)
