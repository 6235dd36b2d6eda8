#pragma once
// The library's popup menu: a card of entries next to an anchor, opened as a route of the window's
// overlay host over a transparent barrier. The card is as wide as its widest entry (within the
// caller's limits), keeps 8 px from the window's edges, scrolls when it is taller than allowed, and
// fades its entries in one after another. Choosing an entry (click, or arrows and Enter) closes it
// with that entry's value; a click outside or Esc closes it without one. The result goes to a
// callback bound to a receiver: it runs once, on a later turn, and never after the receiver is gone.
#include "lumenkit/widgets/popupMenu/rv_popup_menu_item.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu_layout.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

class QScrollArea;
class QVariantAnimation;
class RvModalRoute;

struct RvPopupMenuStyle {
    double elevation = 0;
    double radius = 0;                  // corner radius of the card
    std::optional<QColor> color;        // none: white
    std::optional<double> maxHeight;    // none: only the window limits the card
};

// The chosen value, or none when the menu closed without a choice.
using RvMenuResult = std::function<void(const std::optional<QVariant>&)>;

class RvPopupMenuCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kOpenMs = 300;

    RvPopupMenuCard(const QList<RvPopupMenuItem*>& entries, const RvPopupMenuStyle& style, QWidget* parent = nullptr);

    const QList<RvPopupMenuItem*>& entries() const { return _entries; }
    QScrollArea* scrollArea() const { return _scroll; }
    const RvPopupMenuStyle& style() const { return _style; }
    // The card's size, within these limits; the widget adds room for its shadow around it.
    QSize cardSize(QSizeF limit) const;
    int shadowMargin() const;
    // Opening progress 0 … 1.
    double progress() const { return _progress; }
    void setProgress(double t);
    int highlightedIndex() const { return _highlighted; }

Q_SIGNALS:
    void entryChosen(int index);
    void dismissed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // reveal: scroll the entry into view (keyboard moves; a hovered entry is in view already).
    void highlight(int index, bool reveal);
    QRectF cardRect() const;

    QList<RvPopupMenuItem*> _entries;
    RvPopupMenuStyle _style;
    QScrollArea* _scroll;
    double _progress = 1;
    int _highlighted = -1;
};

// Opens the entries at the position (relative to the overlay of the context's window); the menu owns
// the entries. Returns the card, or nullptr when nothing opened (no entries, or no overlay host),
// in which case the result callback never runs.
RvPopupMenuCard* showMenu(QWidget* context, const RvRelativeRect& position, const QList<RvPopupMenuItem*>& entries,
                          const RvPopupMenuStyle& style, QObject* receiver, RvMenuResult onResult);

// A point in the context's own coordinates, in the coordinates of its window's overlay.
QPointF tapLocalToOverlay(const QWidget* context, QPointF local);
