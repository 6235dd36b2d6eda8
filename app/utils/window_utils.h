#pragma once
// The window operations of the boss key and the tray: hiding the window together with its taskbar
// entry and bringing both back, and the boss-key state they flip.
#include <QtGlobal>

class WindowUtils {
public:
    // Hides the window, then takes it out of the taskbar.
    static void hideWindow();
    // Puts the window back in the taskbar, shows it, then gives it the focus.
    static void showWindow();

    // True while the boss key (or the tray) keeps the window hidden.
    static bool isBossKeyHidden() { return bossKeyHidden; }
    // Hidden: show; shown: hide. Then flips the state.
    static void toggleBossKey();

    // While dark-room mode holds the window (the editor's flag and the window that was in front
    // when the mode started), brings that window back to the front and says in a centred toast
    // why; true when the window came back. Nothing while the mode is off.
    static bool forceFocusLoop(bool darkRoomOn, quintptr windowHandle);

    // Tests start from a visible window.
    static void resetBossKeyForTesting() { bossKeyHidden = false; }

private:
    static inline bool bossKeyHidden = false;
};
