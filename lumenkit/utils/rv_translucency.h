#pragma once
// Whether the platform composes translucent top-level windows. Where it does not (X without a
// compositing manager, frame buffers, the off-screen platform), a window shows black wherever it
// paints nothing or paints with alpha, so menus and tooltips that would have rounded, see-through
// corners take a square, opaque look instead. The answer is decided here only.
#include <QString>
#include <optional>

class RvTranslucency {
public:
    // The override when one is set, else availableOn(the running platform's name).
    static bool available();
    // Platforms that always compose their windows: Windows, macOS, iOS, Android and Wayland. On X
    // a compositor may or may not run and nothing we link can ask, so the answer there is no:
    // a square menu is plain, a black corner is a fault.
    static bool availableOn(const QString& platformName);

    // Fixes the answer of available() while it lives (tests drive both looks with it).
    class Override {
    public:
        explicit Override(bool available);
        ~Override();
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

    private:
        std::optional<bool> _previous;
    };
};
