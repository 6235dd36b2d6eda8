#pragma once
// The right-click menu that rows of many screens open at the pointer, and the more button of title
// bars, both over a list of RightPopMenuData. An entry is found again by its title: when two items
// share a title, both entries show and run the first such item's icon and action.
#include <QList>
#include <QPointF>
#include <QString>
#include <functional>

class QWidget;
class RvPopupMenuCard;
class VnHeadButton;

// One menu item: its title (shown, and the key of the entry), an optional icon and the action run
// when it is picked. The icon is made afresh for every menu that shows it.
struct RightPopMenuData {
    QString title;
    std::function<QWidget*()> icon;
    std::function<void()> action;

    // The first item with this title, or nullptr.
    static const RightPopMenuData* firstWithTitle(const QList<RightPopMenuData>& items, const QString& title);
};

// A menu item's icon: "assets/images/svg/ic_menu_<name>.svg" in the theme's menu icon colour.
std::function<QWidget*()> menuIcon(const QString& name);

// Opens the items as a menu at a point local to the tapped widget (a right click's release). Returns
// at once; the open card, or nullptr when nothing opened (no items, or no overlay).
RvPopupMenuCard* showRightPop(QWidget* context, QPointF localPosition, const QList<RightPopMenuData>& items);

struct MoreButtonOptions {
    QWidget* moreWidget = nullptr;   // none: a grey row of three dots, 20 in size
    QString tooltip;
    bool useFixedSize = true;        // 32 × 32; otherwise the content's size
};

// The more button of a title bar: a head button whose menu lists the items under it.
VnHeadButton* createMoreButton(const QList<RightPopMenuData>& items, const MoreButtonOptions& options = {});
