#pragma once
// What the dark room does to the window, through the desktop services: locking makes it not
// closable, not minimisable, always on top, full screen and not resizable, in that order, takes
// the window in front (the one brought back while the room holds), and registers Alt+F4 and
// Escape as in-application hot keys that do nothing, so neither key takes effect. Releasing
// undoes it: closable, minimisable, resizable, not on top, not full screen, then the two keys go.
// A missing service is skipped; the window calls report no failure, so none stops the sequence.
//
// On Linux the window manager, not the program, sees Alt+F4: its close request reaches the window
// as a close event, which prevent-close (the "not closable" of the lock) refuses.
#include <QStringList>
#include <QtGlobal>

namespace platform::desktop {
class HotKeyService;
}

class DarkRoomWindowLock {
public:
    DarkRoomWindowLock();
    // A lock still held when it goes (the editor closing with the room on) is released.
    ~DarkRoomWindowLock();
    DarkRoomWindowLock(const DarkRoomWindowLock&) = delete;
    DarkRoomWindowLock& operator=(const DarkRoomWindowLock&) = delete;

    // Locks the window, the keys through `hotKeys` (none when null); returns the window in front
    // (0 when unknown). Nothing while locked.
    quintptr lock(platform::desktop::HotKeyService* hotKeys);
    // Releases a locked window; nothing otherwise.
    void release();
    bool isLocked() const { return _locked; }

private:
    platform::desktop::HotKeyService* _hotKeys = nullptr;
    // One random identifier per key, kept for the lock's whole life.
    QStringList _hotKeyIds;
    bool _locked = false;
    // Prevent-close as it was before the lock: the window's own close handling may use it too.
    bool _preventCloseBefore = false;
};
