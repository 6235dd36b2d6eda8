#pragma once
// The right-click menu of the library's text fields: a column of icon-and-label buttons on a
// rounded, translucent panel (square and opaque where the platform cannot compose translucent
// windows, RvTranslucency). Its buttons are the field's standard items that apply now (cut, copy,
// paste, select all), then "全选" when the field has text and no select-all item is there.
#include <QIcon>
#include <QList>
#include <QMenu>
#include <functional>

class QLineEdit;
class QPlainTextEdit;

enum class VnContextMenuButtonType { cut, copy, paste, selectAll, remove, lookUp, searchWeb, share, liveTextInput, custom };

struct VnContextMenuButtonItem {
    VnContextMenuButtonType type = VnContextMenuButtonType::custom;
    std::function<void()> onPressed;
    QString label;  // empty: the standard label of the type
};

// What the menu needs to know of a field right now, and its standard actions.
struct VnEditableTextState {
    bool editable = true;
    bool obscured = false;
    bool hasSelection = false;
    bool isEmpty = true;
    bool allSelected = false;
    bool canPaste = false;
    std::function<void()> cut, copy, paste, selectAll;

    static VnEditableTextState of(QLineEdit* field);
    // `cut` and `paste` empty: the field's own.
    static VnEditableTextState of(QPlainTextEdit* field, std::function<void()> cut = {},
                                  std::function<void()> paste = {});

    // The standard items, in order: cut, copy, paste, select all, each only where it applies.
    QList<VnContextMenuButtonItem> contextMenuButtonItems() const;
};

class VnTextSelectionToolbarButton {
public:
    static QIcon getButtonIcon(VnContextMenuButtonType type);
    static QString standardLabel(VnContextMenuButtonType type);
};

class VnDesktopTextSelectionToolbar : public QMenu {
    Q_OBJECT
public:
    static constexpr int kWidth = 120;
    static constexpr int kScreenMargin = 8;

    explicit VnDesktopTextSelectionToolbar(const VnEditableTextState& state, QWidget* parent = nullptr)
        : VnDesktopTextSelectionToolbar(state, kWidth, parent)
    {
    }

    // The menu of a library field.
    static VnDesktopTextSelectionToolbar* editableText(QLineEdit* field, QWidget* parent = nullptr);
    static VnDesktopTextSelectionToolbar* editableText(QPlainTextEdit* field, QWidget* parent = nullptr);

    // A button from an icon, an action and a label (an empty action disables it).
    QAction* iconText(const QIcon& icon, const std::function<void()>& onPressed, const QString& label);

    // Where the menu's top left corner goes for `anchor`: at the anchor, moved left or up just
    // enough to keep the menu `kScreenMargin` inside `area`.
    static QPoint placement(const QPoint& anchor, const QSize& size, const QRect& area);
    // Opens at `anchor` (global), kept inside the window of `owner`.
    void popupAt(const QPoint& anchor, QWidget* owner);

protected:
    VnDesktopTextSelectionToolbar(const VnEditableTextState& state, int width, QWidget* parent);
};
