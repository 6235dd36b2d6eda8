#pragma once
// The widget library's process-wide values: the root navigator and the overlay host on which the
// library's dialogs, toasts and sheets open, the id of the current theme, and the opened
// preferences store.
#include "platform/core/result.h"
#include "platform/prefs/preferences_store.h"

#include <QString>

class QWidget;
namespace platform::state {
class Navigator;
}

class RvGlobal {
public:
    // The root navigator (set by the root application through Navigator::setRoot).
    static platform::state::Navigator* navigator();
    // The widget on which the library's overlays open: the window that holds the root navigator.
    // Null before the root navigator exists.
    static QWidget* globalContext();

    // The id of the theme RvThemeManager serves (kept by the theme manager).
    static QString themeConfigId();
    static void setThemeConfigId(const QString& id);

    // The opened preferences store; null before init().
    static platform::prefs::PreferencesStore* preferences();

    // Opens the preferences store in the roaming folder (or in `folder`, for tests), refreshing
    // its backup copy or restoring from it when the store file is unusable; an unusable store is
    // kept aside as "*.corrupt". The store is always opened (empty when nothing could be
    // restored); the result tells whether anything had to be repaired.
    static platform::Status init(const QString& folder = {});
    // The store's file name inside the folder, and the backup's.
    static QString storeFileName();
    static QString backupFileName();

    // Closes the store (shut-down, tests).
    static void reset();
};
