/*
 * Puts the application window and two keys into the locked state and takes them out again. _locked
 * pairs lock() with release(): a second call of either does nothing, and the destructor can call
 * release() in any state. The hot-key service given to lock() is kept as a plain pointer and used
 * again in release(), so it must live until then. Prevent-close returns to its earlier value, the
 * other window settings to fixed ones.
 */
#include "app/pages/my_book/edit_chapter/dark_room/dark_room_window_lock.h"

#include "platform/desktop/desktop_services.h"

#include <QUuid>

using platform::desktop::DesktopServices;
using platform::desktop::HotKey;
using platform::desktop::HotKeyScope;

namespace dark_room_window_lock {

const std::pair<Qt::Key, Qt::KeyboardModifiers> kKeys[] = {{Qt::Key_F4, Qt::AltModifier},
                                                            {Qt::Key_Escape, Qt::NoModifier}};

} // namespace dark_room_window_lock

using namespace dark_room_window_lock;

DarkRoomWindowLock::DarkRoomWindowLock()
{
    // The identifiers follow the order of kKeys, since lock() pairs the two by index.
    for (std::size_t i = 0; i < std::size(kKeys); ++i)
        _hotKeyIds.append(QUuid::createUuid().toString(QUuid::WithoutBraces));
}

DarkRoomWindowLock::~DarkRoomWindowLock()
{
    // Neither a dead key nor a window held on top outlives the room.
    release();
}

quintptr DarkRoomWindowLock::lock(platform::desktop::HotKeyService* hotKeys)
{
    if (_locked)
        return 0;
    _locked = true;
    _hotKeys = hotKeys;
    DesktopServices& desktop = DesktopServices::current();
    if (auto* window = desktop.window.get()) {
        // This must be read before the next call, or release() would restore the lock's own
        // setting.
        _preventCloseBefore = window->isPreventClose();
        window->setPreventClose(true);
        window->setMinimizable(false);
        window->setAlwaysOnTop(true);
        window->setFullScreen(true);
        window->setResizable(false);
    }
    const quintptr front = desktop.foreground ? desktop.foreground->foregroundWindow() : 0;
    if (_hotKeys) {
        for (std::size_t i = 0; i < std::size(kKeys); ++i) {
            const HotKey key{_hotKeyIds[qsizetype(i)], kKeys[i].first, kKeys[i].second, HotKeyScope::InApp};
            // While registered the key is consumed; its handlers have nothing to do.
            if (const auto registered = _hotKeys->registerHotKey(key, [] {}, [] {}); !registered.ok())
                qWarning("dark-room hot key: %s", qPrintable(registered.error()));
        }
    }
    return front;
}

void DarkRoomWindowLock::release()
{
    if (!_locked)
        return;
    _locked = false;
    if (auto* window = DesktopServices::current().window.get()) {
        window->setPreventClose(_preventCloseBefore);
        window->setMinimizable(true);
        window->setResizable(true);
        window->setAlwaysOnTop(false);
        window->setFullScreen(false);
    }
    if (_hotKeys)
        for (const QString& id : _hotKeyIds)
            _hotKeys->unregister(id);
}
