#pragma once
// The editor's strip of open books in the window's caption row: one hover and click surface that
// carries a tooltip and opens the book picker on a secondary click, holding, while two or more
// books are open, a sideways-scrolling row of their tabs. With one book or none the strip draws no
// tab. The strip is as wide as the caption row less the room of the window buttons.
#include "app/widgets/custom_edit_titlte_bar/browser_tab.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class BrowserTabItem;
class QHBoxLayout;
class SidewaysScrollArea;
class RvInkWell;

class BrowserTabBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 34;
    // Kept free at the right of the caption row for the window buttons.
    static constexpr int kButtonsRoom = 120;
    static constexpr int kTabGap = 2;
    static constexpr QRgb kDefaultSelected = 0xFF000000;
    static constexpr QRgb kDefaultUnselected = 0xDE000000; // black at 87 %

    struct Callbacks {
        std::function<void(const BrowserTab&)> onSelect;
        std::function<void(const BrowserTab&)> onClose;
        std::function<void()> onSecondaryClick;
    };

    explicit BrowserTabBar(Callbacks callbacks, QWidget* parent = nullptr);

    // The open tabs, the selected book's id and the two name colours (none: the defaults). The
    // tabs are made again only when one of these changed.
    void setTabs(const QList<BrowserTab>& tabs, qint64 selectedId, std::optional<QColor> selectedColor,
                 std::optional<QColor> unselectedColor);
    void setTooltip(const QString& text);

    QList<BrowserTabItem*> items() const { return _items; }
    RvInkWell* surface() const { return _surface; }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void makeItems();
    // One tab never grows past the strip: its name is cut instead.
    void boundItems();

    Callbacks _callbacks;
    RvInkWell* _surface;
    SidewaysScrollArea* _scroll;
    QWidget* _row;
    QHBoxLayout* _rowLayout;
    QList<BrowserTabItem*> _items;
    QList<BrowserTab> _tabs;
    qint64 _selectedId = 0;
    std::optional<QColor> _selectedColor;
    std::optional<QColor> _unselectedColor;
    bool _made = false;
};
