/*
 * Builds and places the right-click menu of a text field. VnEditableTextState::of takes a snapshot
 * of the field (selection, emptiness, clipboard) together with callbacks that act on it,
 * contextMenuButtonItems turns the snapshot into the entries that apply, and the menu's
 * constructor makes an action of each. The snapshot is not refreshed, so a menu should be created
 * when it is about to open. The callbacks hold the bare field pointer, so the field must outlive
 * the state and the menu.
 */
#include "lumenkit/widgets/textFiled/vn_selection_toolbar.h"

#include "lumenkit/utils/rv_translucency.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace vn_selection_toolbar {

bool clipboardHasText()
{
    // The clipboard can return a null pointer when it has no data to offer.
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && data->hasText() && !data->text().isEmpty();
}

bool darkTheme()
{
    // Judged from the application's palette when the menu is built; a later palette change does
    // not restyle an existing menu.
    return QApplication::palette().color(QPalette::Window).lightness() < 128;
}

// Translucent: a rounded, see-through panel. Otherwise square and opaque, since an uncomposed
// window shows black through its corners and under any alpha.
QString panelStyle(int width, bool translucent)
{
    const bool dark = darkTheme();
    const int alpha = translucent ? 178 : 255;
    const QString fill = dark ? QStringLiteral("rgba(48,48,48,%1)").arg(alpha) : QStringLiteral("rgba(255,255,255,%1)").arg(alpha);
    const QString border = dark ? QStringLiteral("#5B5B5B") : QStringLiteral("#B8B8B8");
    const QString text = dark ? QStringLiteral("#FFFFFF") : QStringLiteral("rgba(0,0,0,222)");
    // The style's width excludes padding and border: 6 + 6 of padding and 1 + 1 of border make 14,
    // so a 120 px menu gets a 106 px content width. Disabled entries are given the same colour as
    // enabled ones. Each arg() fills the lowest-numbered marker left, so the width goes to %4 and
    // then the radius to %5, although %5 stands first in the string.
    return QStringLiteral("QMenu { background: %1; border: 1px solid %2; border-radius: %5px; padding: 6px; min-width: %4px; max-width: %4px; }"
                          "QMenu::item { color: %3; font-size: 14px; letter-spacing: -0.15px; min-height: 41px;"
                          " padding: 0px 20px 3px 20px; border-radius: 0px; }"
                          "QMenu::item:disabled { color: %3; }"
                          "QMenu::icon { padding-left: 20px; }")
        .arg(fill, border, text)
        .arg(width - 14)
        .arg(translucent ? 8 : 0);
}

} // namespace vn_selection_toolbar

VnEditableTextState VnEditableTextState::of(QLineEdit* field)
{
    VnEditableTextState s;
    s.editable = !field->isReadOnly() && field->isEnabled();
    // Any echo mode other than Normal counts as obscured, which later keeps cut and copy out of
    // the menu.
    s.obscured = field->echoMode() != QLineEdit::Normal;
    s.hasSelection = field->hasSelectedText();
    s.isEmpty = field->text().isEmpty();
    // A line edit's selection is one contiguous piece, so equal lengths mean that the whole text
    // is selected.
    s.allSelected = s.hasSelection && field->selectedText().size() == field->text().size();
    s.canPaste = s.editable && vn_selection_toolbar::clipboardHasText();
    s.cut = [field] { field->cut(); };
    s.copy = [field] { field->copy(); };
    s.paste = [field] { field->paste(); };
    s.selectAll = [field] { field->selectAll(); };
    return s;
}

VnEditableTextState VnEditableTextState::of(QPlainTextEdit* field, std::function<void()> cut,
                                            std::function<void()> paste)
{
    VnEditableTextState s;
    const QTextCursor c = field->textCursor();
    // QTextDocument also counts the final paragraph separator: an empty document reports 1, which
    // gives length 0 here.
    const int length = field->document()->characterCount() - 1;
    s.editable = !field->isReadOnly() && field->isEnabled();
    s.hasSelection = c.hasSelection();
    s.isEmpty = length <= 0;
    s.allSelected = s.hasSelection && c.selectionStart() == 0 && c.selectionEnd() == length;
    s.canPaste = s.editable && field->canPaste();
    // A cut or paste passed by the caller replaces the editor's own, so the owner of the field can
    // route these edits through its own code.
    s.cut = cut ? std::move(cut) : std::function<void()>([field] { field->cut(); });
    s.copy = [field] { field->copy(); };
    s.paste = paste ? std::move(paste) : std::function<void()>([field] { field->paste(); });
    s.selectAll = [field] { field->selectAll(); };
    return s;
}

QList<VnContextMenuButtonItem> VnEditableTextState::contextMenuButtonItems() const
{
    using T = VnContextMenuButtonType;
    QList<VnContextMenuButtonItem> items;
    // Cut changes the text and so needs an editable field; copy below also works on a read-only
    // one. With "b" of "abc" selected in an editable field and text on the clipboard, all four
    // items are returned.
    if (editable && !obscured && hasSelection)
        items.append({T::cut, cut, {}});
    if (!obscured && hasSelection)
        items.append({T::copy, copy, {}});
    if (editable && canPaste)
        items.append({T::paste, paste, {}});
    // Left out for a field that is both obscured and read-only, and when there is nothing more to
    // select.
    if (!(obscured && !editable) && !isEmpty && !allSelected)
        items.append({T::selectAll, selectAll, {}});
    return items;
}

// fromTheme gives a null icon when the icon theme lacks the name, and the entry then shows its
// label alone. The custom type leaves the switch and takes the fallback after it.
QIcon VnTextSelectionToolbarButton::getButtonIcon(VnContextMenuButtonType type)
{
    using T = VnContextMenuButtonType;
    switch (type) {
    case T::cut:
        return QIcon::fromTheme(QStringLiteral("edit-cut"));
    case T::copy:
        return QIcon::fromTheme(QStringLiteral("edit-copy"));
    case T::paste:
        return QIcon::fromTheme(QStringLiteral("edit-paste"));
    case T::selectAll:
        return QIcon::fromTheme(QStringLiteral("edit-select-all"));
    case T::remove:
        return QIcon::fromTheme(QStringLiteral("edit-delete"));
    case T::lookUp:
    case T::searchWeb:
        return QIcon::fromTheme(QStringLiteral("edit-find"));
    case T::share:
        return QIcon::fromTheme(QStringLiteral("emblem-shared"));
    case T::liveTextInput:
        return QIcon::fromTheme(QStringLiteral("camera-photo"));
    case T::custom:
        break;
    }
    return QIcon::fromTheme(QStringLiteral("list-add"));
}

QString VnTextSelectionToolbarButton::standardLabel(VnContextMenuButtonType type)
{
    using T = VnContextMenuButtonType;
    switch (type) {
    case T::cut:
        return QStringLiteral("剪切");
    case T::copy:
        return QStringLiteral("复制");
    case T::paste:
        return QStringLiteral("粘贴");
    case T::selectAll:
        return QStringLiteral("全选");
    case T::remove:
        return QStringLiteral("删除");
    case T::lookUp:
        return QStringLiteral("查询");
    case T::searchWeb:
        return QStringLiteral("搜索网页");
    case T::share:
        return QStringLiteral("共享");
    case T::liveTextInput:
        return QStringLiteral("扫描文字");
    case T::custom:
        break;
    }
    // A custom item has no standard label, so its creator has to supply one.
    return {};
}

VnDesktopTextSelectionToolbar::VnDesktopTextSelectionToolbar(const VnEditableTextState& state, int width,
                                                             QWidget* parent)
    : QMenu(parent)
{
    setFixedWidth(width);
    // Adds to the existing flags, because replacing them would drop the popup window type that
    // QMenu sets.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    const bool translucent = RvTranslucency::available();
    // Must agree with the style built next: the see-through panel needs this attribute, the opaque
    // one must do without it.
    setAttribute(Qt::WA_TranslucentBackground, translucent);
    setStyleSheet(vn_selection_toolbar::panelStyle(width, translucent));
    bool hasSelectAll = false;
    for (const VnContextMenuButtonItem& item : state.contextMenuButtonItems()) {
        hasSelectAll = hasSelectAll || item.type == VnContextMenuButtonType::selectAll;
        iconText(VnTextSelectionToolbarButton::getButtonIcon(item.type), item.onPressed,
                 item.label.isEmpty() ? VnTextSelectionToolbarButton::standardLabel(item.type) : item.label);
    }
    // Covers the cases where the standard list omits it. With all of "abc" selected in an editable
    // field and an empty clipboard, the list is cut and copy, and select all is appended here.
    if (!state.isEmpty && !hasSelectAll)
        iconText(VnTextSelectionToolbarButton::getButtonIcon(VnContextMenuButtonType::selectAll), state.selectAll,
                 VnTextSelectionToolbarButton::standardLabel(VnContextMenuButtonType::selectAll));
}

VnDesktopTextSelectionToolbar* VnDesktopTextSelectionToolbar::editableText(QLineEdit* field, QWidget* parent)
{
    return new VnDesktopTextSelectionToolbar(VnEditableTextState::of(field), parent);
}

VnDesktopTextSelectionToolbar* VnDesktopTextSelectionToolbar::editableText(QPlainTextEdit* field, QWidget* parent)
{
    return new VnDesktopTextSelectionToolbar(VnEditableTextState::of(field), parent);
}

QAction* VnDesktopTextSelectionToolbar::iconText(const QIcon& icon, const std::function<void()>& onPressed,
                                                 const QString& label)
{
    QAction* action = addAction(icon, label);
    action->setEnabled(bool(onPressed));
    // The lambda copies onPressed, since the reference may be gone by the time the entry is
    // clicked.
    if (onPressed)
        connect(action, &QAction::triggered, this, [onPressed] { onPressed(); });
    return action;
}

QPoint VnDesktopTextSelectionToolbar::placement(const QPoint& anchor, const QSize& size, const QRect& area)
{
    const QRect inner = area.adjusted(kScreenMargin, kScreenMargin, -kScreenMargin, -kScreenMargin);
    // QRect::right() is the last pixel inside, hence the + 1. In an area 400 wide starting at 0, a
    // menu 120 wide may start between 8 and 272, so an anchor at 350 moves to 272. The outer max
    // wins when the menu does not fit, which keeps its left edge in view; y works the same way.
    const int x = std::max(inner.left(), std::min(anchor.x(), inner.right() + 1 - size.width()));
    const int y = std::max(inner.top(), std::min(anchor.y(), inner.bottom() + 1 - size.height()));
    return {x, y};
}

void VnDesktopTextSelectionToolbar::popupAt(const QPoint& anchor, QWidget* owner)
{
    QWidget* window = owner ? owner->window() : nullptr;
    // Without an owner the rectangle stays invalid, and the menu opens at the anchor unadjusted.
    const QRect area = window ? QRect(window->mapToGlobal(QPoint(0, 0)), window->size()) : QRect();
    popup(area.isValid() ? placement(anchor, sizeHint(), area) : anchor);
}
