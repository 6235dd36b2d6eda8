/*
 * Registers global hot keys with Windows and calls their handlers when the key message arrives.
 * Each system-wide key gets a number, and the map ties the caller's identifier to that number and
 * the handler. nativeEventFilter() goes the other way, from the number in the message to the
 * handler. Removal and lookup by identifier cover both this map and the in-application service.
 */
#include "platform/desktop/win_hot_key_service.h"
#ifdef Q_OS_WIN
#include <QCoreApplication>
#include <windows.h>

namespace platform::desktop {

namespace win_hot_key_detail {

// Returns 0 for a key without a mapping, which registerHotKey() rejects as invalid.
UINT virtualKeyOf(Qt::Key key)
{
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return UINT(key);
    // Function keys are numbered consecutively on both sides: F5 is four past F1, giving VK_F1 +
    // 4, which is VK_F5.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return UINT(VK_F1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Tab: return VK_TAB;
    default: return 0;
    }
}

UINT modifiersOf(Qt::KeyboardModifiers modifiers)
{
    // With MOD_NOREPEAT, holding the keys down does not trigger the hot key again and again.
    UINT out = MOD_NOREPEAT;
    if (modifiers & Qt::ControlModifier)
        out |= MOD_CONTROL;
    if (modifiers & Qt::AltModifier)
        out |= MOD_ALT;
    if (modifiers & Qt::ShiftModifier)
        out |= MOD_SHIFT;
    if (modifiers & Qt::MetaModifier)
        out |= MOD_WIN;
    return out;
}

} // namespace win_hot_key_detail

WinHotKeyService::WinHotKeyService(QObject* parent) : QObject(parent)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WinHotKeyService::~WinHotKeyService()
{
    unregisterAll();
    // The application object may already be gone at this point.
    if (auto* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

Status WinHotKeyService::registerHotKey(const HotKey& hotKey, std::function<void()> keyDown,
                                        std::function<void()> keyUp)
{
    if (hotKey.scope == HotKeyScope::InApp)
        return _inApp.registerHotKey(hotKey, std::move(keyDown), std::move(keyUp));
    // The old binding goes first, since Windows would otherwise refuse the same combination as
    // taken. A failure further down therefore leaves the identifier unregistered.
    unregister(hotKey.identifier);
    const UINT vk = win_hot_key_detail::virtualKeyOf(hotKey.key);
    if (vk == 0 || hotKey.identifier.isEmpty())
        return Status::failure(QStringLiteral("快捷键无效"));
    // Numbers are not reused, so a message still queued for a removed hot key matches no entry.
    const int id = _nextId++;
    // Without a window, WM_HOTKEY is posted to the calling thread, so registering and
    // unregistering belong on the thread whose event loop feeds the filter.
    if (!::RegisterHotKey(nullptr, id, win_hot_key_detail::modifiersOf(hotKey.modifiers), vk))
        return Status::failure(QStringLiteral("快捷键已被其他程序占用"));
    _system[hotKey.identifier] = Entry{id, std::move(keyDown)};
    return Status::success();
}

void WinHotKeyService::unregister(const QString& identifier)
{
    _inApp.unregister(identifier);
    auto it = _system.find(identifier);
    if (it == _system.end())
        return;
    ::UnregisterHotKey(nullptr, it->second.id);
    _system.erase(it);
}

void WinHotKeyService::unregisterAll()
{
    _inApp.unregisterAll();
    for (auto& [identifier, entry] : _system)
        ::UnregisterHotKey(nullptr, entry.id);
    _system.clear();
}

bool WinHotKeyService::isRegistered(const QString& identifier) const
{
    return _system.count(identifier) != 0 || _inApp.isRegistered(identifier);
}

bool WinHotKeyService::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "windows_generic_MSG")
        return false;
    auto* msg = static_cast<MSG*>(message);
    if (msg->message != WM_HOTKEY)
        return false;
    for (auto& [identifier, entry] : _system) {
        if (entry.id == int(msg->wParam)) {
            // The handler is copied because it may unregister its own hot key, which erases the
            // entry while it runs. Returning straight afterwards keeps the loop from going on over
            // a changed map.
            if (auto keyDown = entry.keyDown)
                keyDown();
            return true;
        }
    }
    return false;
}

} // namespace platform::desktop
#endif
