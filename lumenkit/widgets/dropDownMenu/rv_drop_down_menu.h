#pragma once
// A drop-down list: the caller's trigger view, shown unchanged, under which a controller opens a
// short list of entries (at most 288 high, scrolling beyond). RvDropDownMenu::showPopMenu opens a
// list of entries, optionally with icons, at any point (right-click menus). The chosen entry goes
// to the caller; closing the list without a choice reports nothing.
#include "lumenkit/widgets/dropDownMenu/rv_drop_menu_data.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class RvDropDownMenu;

class RvDropDownMenuController : public QObject {
    Q_OBJECT
public:
    static constexpr double kMaxListHeight = 288;

    explicit RvDropDownMenuController(QObject* parent = nullptr) : QObject(parent) {}

    // Opens the entries under the attached control; nothing happens when no control is attached,
    // when it is gone or not on screen, or when there are no entries. Returns the open card or nullptr.
    RvPopupMenuCard* showPopMenu(const QList<RvDropMenuData>& entries);
    RvDropDownMenu* attached() const { return _menu; }

private:
    friend class RvDropDownMenu;
    QPointer<RvDropDownMenu> _menu;
};

class RvDropDownMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMaxStaticHeight = 4800;

    RvDropDownMenu(QWidget* child, std::function<void(const RvDropMenuData&)> onSelected,
                   RvDropDownMenuController* controller, QWidget* parent = nullptr);

    QWidget* child() const { return _child; }
    // A later controller takes over; the control attaches itself to it.
    void setController(RvDropDownMenuController* controller);
    void setOnSelected(std::function<void(const RvDropMenuData&)> onSelected) { _onSelected = std::move(onSelected); }

    // Opens the entries at a position of the context's overlay (see tapLocalToOverlay); the chosen
    // entry goes to onChosen, bound to the receiver (the context when none). Returns the open card or nullptr.
    static RvPopupMenuCard* showPopMenu(QWidget* context, const RvRelativeRect& position,
                                        const RvDropMenuData::IconBuilder& iconBuilder,
                                        const QList<RvDropMenuData>& entries,
                                        std::function<void(const RvDropMenuData&)> onChosen, QObject* receiver = nullptr);
    // The position of a right click at a local point of the context: a point-sized anchor there.
    static RvRelativeRect positionAt(QWidget* context, QPointF local);

private:
    friend class RvDropDownMenuController;
    QWidget* _child;
    std::function<void(const RvDropMenuData&)> _onSelected;
};
