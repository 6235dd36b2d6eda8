#pragma once
// What the tests of the side lists of a book (the chapter tree, the outline) do alike: a right
// click as the window system delivers it, the titles of the popup menu open on top (closing it),
// and a picture of a widget laid out as the next frame would show it.
#include "lumenkit/widgets/dropDownMenu/rv_drop_down_menu.h"
#include "lumenkit/widgets/overlay/rv_modal_route.h"
#include "lumenkit/widgets/overlay/rv_overlay_host.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu_item.h"
#include "support/wait_until.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace side_list_test {

// The press, then the context menu event.
inline void rightClick(QWidget* widget, QPoint at)
{
    QTest::mouseClick(widget, Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
}

// The entries of the menu open on top, closing it; none without one.
inline QStringList openMenuTitles(RvOverlayHost* overlay)
{
    RvModalRoute* route = overlay->topRoute();
    auto* card = route ? qobject_cast<RvPopupMenuCard*>(route->content()) : nullptr;
    if (!card)
        return {};
    QStringList out;
    for (RvPopupMenuItem* entry : card->entries())
        out << entry->value().value<RvDropMenuData>().text;
    route->close();
    EXPECT_TRUE(waitUntil([&] { return overlay->topRoute() != route; }));
    return out;
}

// Saved to /tmp/<name>.png.
inline void shot(QWidget* widget, const QString& name)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    widget->grab().save(QStringLiteral("/tmp/") + name + QStringLiteral(".png"));
}

} // namespace side_list_test
