#pragma once
// The icon button of title bars and tool bars. Plain: the child on a VnIconTextButton, padded 6 left
// and right when no size is given, round (radius half the width) when one is. With items (even an
// empty list) it is a menu button instead: each click builds the entries afresh from the items and
// opens them under the button; choosing one reports its position in the list and the item. An empty
// list opens nothing.
#include "app/widgets/vn_icon_text_button.h"
#include "lumenkit/widgets/appbar/rv_head_button.h"

#include <QList>

class RvPopupMenuButton;

struct VnHeadButtonOptions {
    QString tooltip;
    std::optional<QSize> size;
    std::function<void()> onTap;
    std::function<void()> onSecondaryTap;
    bool guard = false;
    // Set: the menu form; onItem runs with the chosen entry's position and the entry.
    std::optional<QList<RvPopMenuItemData>> items;
    std::function<void(int, const RvPopMenuItemData&)> onItem;
};

class VnHeadButton : public QWidget {
    Q_OBJECT
public:
    VnHeadButton(QWidget* child, const VnHeadButtonOptions& options, QWidget* parent = nullptr);

    // The plain form's box; nullptr for the menu form.
    VnIconTextButton* button() const { return _button; }
    // The menu form's button; nullptr for the plain form.
    RvPopupMenuButton* menuButton() const { return _menu; }

private:
    VnIconTextButton* _button = nullptr;
    RvPopupMenuButton* _menu = nullptr;
};
