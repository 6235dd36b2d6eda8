#pragma once
// The head bar of a page that opens both as a page and inside a side panel (a mind map, a
// timeline's events, a relation graph), and its three-dot menu. In a panel the bar is see-through,
// drawn in the panel's text colour, without the window's caption buttons. Each menu entry carries
// a key, which the page's choice reads, so a page's entries can change with its state while the
// choice stays one switch over the keys.
#include "lumenkit/widgets/appbar/rv_head_button.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>

struct RvHeadBarOptions;

namespace head_more_menu {

// Makes `head` the bar of a side panel drawn in `ink`.
void panelLook(RvHeadBarOptions& head, const QColor& ink);

// Appends an entry showing `text` whose choice hands over `key`.
void add(QList<RvPopMenuItemData>& entries, const QString& text, const QString& key);

// The three dots in `ink`, `iconSize` pixels, opening `entries`; the chosen entry's key goes to
// `choose` while `owner` lives.
RvHeadButton* button(QObject* owner, const QList<RvPopMenuItemData>& entries, const QColor& ink, int iconSize,
                     const QString& tooltip, std::function<void(const QString& key)> choose);

} // namespace head_more_menu
