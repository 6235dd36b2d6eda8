#pragma once
// An icon button that opens the library's popup menu relative to itself: over the button, or under
// it. The entries are built afresh at every opening; an empty list opens nothing. A choice made
// after the button is gone is dropped.
#include "lumenkit/widgets/popupMenu/rv_popup_menu.h"

#include <QWidget>
#include <functional>

class RvIconButton;

enum class RvPopupMenuPosition { overButton, under };

struct RvPopupMenuButtonOptions {
    std::function<QList<RvPopupMenuItem*>()> itemBuilder;
    std::function<void(const QVariant&)> onSelected;
    QString tooltip;                       // null: "显示菜单"
    double elevation = 0;
    double splashRadius = 16;              // the button is twice as wide
    std::optional<QColor> menuColor;
    double menuRadius = 5;
    RvPopupMenuPosition position = RvPopupMenuPosition::under;
};

class RvPopupMenuButton : public QWidget {
    Q_OBJECT
public:
    RvPopupMenuButton(QWidget* icon, RvPopupMenuButtonOptions options, QWidget* parent = nullptr);

    RvIconButton* button() const { return _button; }
    // Opens the menu as a click does; returns the open card, or nullptr when there was nothing to show.
    RvPopupMenuCard* showButtonMenu();
    // The anchor of the menu in the overlay's coordinates.
    QRectF anchorRect() const;

private:
    RvPopupMenuButtonOptions _options;
    RvIconButton* _button;
};
