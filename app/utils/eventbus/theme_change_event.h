#pragma once
// Fired when the colour theme, the night mode or the custom font changes: the root application
// recomputes the theme and rebuilds.
#include "lumenkit/utils/event_bus.h"

#include <memory>

class ThemeChangeEvent : public BusEvent {
public:
    // The one instance of the process; it carries nothing, so every fire may share it.
    static std::shared_ptr<ThemeChangeEvent> getInstance()
    {
        static const auto instance = std::shared_ptr<ThemeChangeEvent>(new ThemeChangeEvent());
        return instance;
    }

private:
    ThemeChangeEvent() = default;
};
