#pragma once
// The seam between code that must hide the loading overlay (a closing page controller) and the
// overlay itself, which lives with the dialogs. The overlay installs its animated dismissal here
// when it is created; until then dismiss() does nothing.
#include <functional>

class RvLoadingHook {
public:
    using Dismiss = std::function<void()>;
    static void setDismiss(Dismiss dismiss);
    // Hides the overlay with its animation; nothing when no overlay is shown or none installed.
    static void dismiss();
};
