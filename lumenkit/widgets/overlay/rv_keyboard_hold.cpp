/*
 * Confines key input to one area of a window while that area is visible. An application-wide event
 * filter drops key, shortcut and input-method events whose receiver belongs to a widget beneath
 * the area, and moves Tab round the area's controls itself. Focus that lands beneath is fetched
 * back by a queued call. Both paths rely on allows, which finds the receiver's widget through
 * ownerOf and compares the stacking in liesOver.
 */
#include "lumenkit/widgets/overlay/rv_keyboard_hold.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>
#include <utility>

namespace rv_keyboard_hold_detail {

// The widget a shortcut event would act on: a shortcut belongs to its parent widget, an action to
// the widgets that show it. Null for one that belongs to no widget (the whole application).
const QWidget* ownerOf(const QObject* receiver)
{
    if (auto* widget = qobject_cast<const QWidget*>(receiver))
        return widget;
    if (auto* shortcut = qobject_cast<const QShortcut*>(receiver))
        return qobject_cast<const QWidget*>(shortcut->parent());
    if (auto* action = qobject_cast<const QAction*>(receiver)) {
        for (const QObject* shown : action->associatedObjects()) {
            if (auto* widget = qobject_cast<const QWidget*>(shown))
                return widget;
        }
    }
    return nullptr;
}

bool takesTab(const QWidget* widget)
{
    // TabFocus is one bit of the policy, so StrongFocus passes and ClickFocus does not. A widget
    // with a focus proxy is skipped because setFocus on it would land on the proxy instead.
    return widget->isVisible() && widget->isEnabled() && !widget->focusProxy() &&
           (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

bool isKeyEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

} // namespace rv_keyboard_hold_detail

using namespace rv_keyboard_hold_detail;

RvKeyboardHold::RvKeyboardHold(QWidget* area) : QObject(area), _area(area)
{
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (holding() && now && !allows(now))
            takeFocusBack();
    });
    // An area that is already visible sends no Show event for the filter to catch.
    if (area->isVisible())
        takeFocusBack();
}

RvKeyboardHold::~RvKeyboardHold()
{
    qApp->removeEventFilter(this);
}

bool RvKeyboardHold::holding() const
{
    return _area && _area->isVisible();
}

bool RvKeyboardHold::liesOver(const QWidget* widget, const QWidget* area)
{
    if (widget == area || area->isAncestorOf(widget))
        return true;
    // Up from the area, level by level, to the first parent that also holds the widget: there the
    // widget's branch is the area's own, or stands above or below it among the parent's children.
    for (const QWidget* level = area; level && !level->isWindow(); level = level->parentWidget()) {
        // Qt keeps sibling widgets in stacking order, the topmost last. With children page, cover,
        // dialog and the cover as area, a button in the page gives 0 > 1, beneath, and one in the
        // dialog 2 > 1, above. An ancestor of the area below the window meets itself here and so
        // counts as beneath.
        const QWidget* parent = level->parentWidget();
        const QWidget* branch = widget;
        while (branch && branch->parentWidget() != parent)
            branch = branch->isWindow() ? nullptr : branch->parentWidget();
        if (!branch)
            continue;
        const QObjectList& stack = parent->children();
        return stack.indexOf(branch) > stack.indexOf(level);
    }
    // Another window.
    return widget->window() != area->window();
}

bool RvKeyboardHold::allows(const QObject* receiver) const
{
    const QWidget* owner = ownerOf(receiver);
    return !owner || liesOver(owner, _area);
}

bool RvKeyboardHold::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched == _area.data()) {
        takeFocusBack();
        return false;
    }
    if (!isKeyEvent(event->type()) || !holding())
        return false;
    if (!allows(watched)) {
        // Returning true alone is not enough: Qt offers a key press that is not accepted to the
        // parent widgets next.
        event->accept();
        return true;
    }
    auto* receiver = qobject_cast<QWidget*>(watched);
    if (event->type() != QEvent::KeyPress || !receiver || !(receiver == _area || _area->isAncestorOf(receiver)))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Shift only picks the direction and the keypad flag is ignored; Ctrl+Tab and the like go on
    // to the receiver.
    const bool plain = (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier;
    if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
        moveFocus(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
        return true;
    }
    return false;
}

void RvKeyboardHold::moveFocus(bool forward)
{
    QWidget* from = QApplication::focusWidget();
    if (!from || !_area->isAncestorOf(from))
        from = _area;
    // The focus chain is a ring through the whole window, so widgets outside the area are stepped
    // over, and the walk ends back at its start. With a single control the focus therefore stays
    // where it is.
    for (QWidget* w = forward ? from->nextInFocusChain() : from->previousInFocusChain(); w && w != from;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (w != _area && _area->isAncestorOf(w) && takesTab(w)) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void RvKeyboardHold::takeFocusBack()
{
    // After the event that moved the focus: a widget hidden or shown meanwhile is settled then.
    if (std::exchange(_refocusQueued, true))
        return;
    QMetaObject::invokeMethod(this, [this] {
        // Cleared first, so that a focus change caused below can queue another round.
        _refocusQueued = false;
        if (!holding())
            return;
        if (QWidget* now = QApplication::focusWidget(); now && allows(now))
            return;
        // The area itself takes the focus when none of its controls can, so that keys do not stay
        // with a widget beneath.
        moveFocus(true);
        if (QWidget* now = QApplication::focusWidget(); !now || !allows(now))
            _area->setFocus(Qt::OtherFocusReason);
    }, Qt::QueuedConnection);
}
