#include "platform/desktop/in_app_hot_key_service.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace platform::desktop {

namespace in_app_hot_key_detail {

constexpr Qt::KeyboardModifiers kRelevantModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

} // namespace in_app_hot_key_detail

InAppHotKeyService::InAppHotKeyService(QObject* parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

InAppHotKeyService::~InAppHotKeyService()
{
    if (auto* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

Status InAppHotKeyService::registerHotKey(const HotKey& hotKey, std::function<void()> keyDown,
                                          std::function<void()> keyUp)
{
    if (hotKey.identifier.isEmpty() || hotKey.key == Qt::Key_unknown)
        return Status::failure(QStringLiteral("快捷键无效"));
    _entries[hotKey.identifier] = Entry{hotKey, std::move(keyDown), std::move(keyUp), false};
    return Status::success();
}

void InAppHotKeyService::unregister(const QString& identifier)
{
    _entries.erase(identifier);
}

void InAppHotKeyService::unregisterAll()
{
    _entries.clear();
}

bool InAppHotKeyService::eventFilter(QObject* watched, QEvent* event)
{
    using in_app_hot_key_detail::kRelevantModifiers;
    const auto type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    // A key event reaches the application filter once per object it travels through (the window,
    // then the focus widget and its parents); look at it once, where the window receives it.
    if (type != QEvent::ShortcutOverride && !watched->isWindowType())
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const auto modifiers = keyEvent->modifiers() & kRelevantModifiers;
    for (auto it = _entries.begin(); it != _entries.end(); ++it) {
        Entry& entry = it->second;
        if (keyEvent->key() != entry.hotKey.key)
            continue;
        if (type == QEvent::KeyRelease) {
            // The modifier may already be up when the key is released.
            if (!entry.down || keyEvent->isAutoRepeat())
                continue;
            entry.down = false;
            if (auto keyUp = entry.keyUp)
                keyUp();
            return true;
        }
        if (modifiers != (entry.hotKey.modifiers & kRelevantModifiers))
            continue;
        if (type == QEvent::ShortcutOverride) {
            // Claim the key so no shortcut of a widget takes it first.
            event->accept();
            return true;
        }
        if (!entry.down && !keyEvent->isAutoRepeat()) {
            entry.down = true;
            // Copy: the handler may unregister its own hot key.
            if (auto keyDown = entry.keyDown)
                keyDown();
        }
        return true;
    }
    return false;
}

} // namespace platform::desktop
