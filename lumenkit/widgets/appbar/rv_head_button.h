#pragma once
// The button of title bars and head bars: an icon on a 32 round ink well, or a text (white, 14)
// on a rounded ink well. With the guard on, a tap within 500 ms of the last accepted guarded click
// is dropped. The third form is an icon that opens a menu of entries under itself, each an optional
// picture before the text, greyed when its normal look is off.
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class RvInkWell;
class RvPopupMenuButton;
class RvPopupMenuItem;

enum class RvHeadButtonType { icon, text };
enum class RvPopMenuImagePosition { left };

// One entry of a head button's menu.
struct RvPopMenuItemData {
    int index = -1;                          // the position in the list, set by buildItems
    QString text;
    QString imagePath;                       // an asset picture; empty when none
    std::function<QWidget*()> imageWidget;   // makes the picture; wins over the path
    RvPopMenuImagePosition imagePosition = RvPopMenuImagePosition::left;
    bool selectable = true;
    bool normal = true;                      // false: greyed colours
    std::optional<QString> value;            // an identifier the selection callback reads
};

class RvHeadButton : public QWidget {
    Q_OBJECT
public:
    RvHeadButton(RvHeadButtonType type, QWidget* child, std::function<void()> onTap = {},
                 const QString& tooltip = QString(), bool guard = false, QWidget* parent = nullptr);
    // An icon that opens the entries as a menu under itself; a choice calls onSelected with the
    // entry's index and the entry.
    RvHeadButton(QWidget* icon, QList<RvPopMenuItemData> entries,
                 std::function<void(int, const RvPopMenuItemData&)> onSelected, const QString& tooltip = QString(),
                 QWidget* parent = nullptr);

    RvHeadButtonType type() const { return _type; }
    RvInkWell* inkWell() const { return _inkWell; }
    // Set for the menu form only.
    RvPopupMenuButton* popupButton() const { return _popup; }

    // The menu entries for the data, numbering the data first; each item's value is the entry's index.
    static QList<RvPopupMenuItem*> buildItems(QList<RvPopMenuItemData>& entries);

private:
    RvHeadButtonType _type;
    RvInkWell* _inkWell = nullptr;
    RvPopupMenuButton* _popup = nullptr;
};
