/*
 * Reports key presses and releases in the application's own windows to a callback, by way of an
 * event filter on the application object. The filter is installed by initialize, not by the
 * constructor, and observes without consuming.
 */
#include "platform/desktop/in_app_keyboard_listener.h"

#include "platform/desktop/key_label.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace platform::desktop {

InAppKeyboardListener::InAppKeyboardListener(QObject* parent) : QObject(parent) {}

InAppKeyboardListener::~InAppKeyboardListener()
{
    // The application object may already be gone when the listener is destroyed.
    if (_installed && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool InAppKeyboardListener::initialize()
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return false;
    // Repeated calls succeed without installing the filter again.
    if (!_installed)
        app->installEventFilter(this);
    _installed = true;
    return true;
}

bool InAppKeyboardListener::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    // Once per key: where the window receives it, before it travels on to the focus widget.
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWindowType() || !_callback)
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    _callback(KeyboardEvent{type == QEvent::KeyPress, keyLabel(keyEvent->key(), keyEvent->text())});
    // False lets the key travel on, so typing and shortcuts work as before.
    return false;
}

} // namespace platform::desktop
