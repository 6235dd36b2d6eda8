#pragma once
// Fired when the account pages return: the root application rebuilds every screen (locale stays
// Chinese).
#include "lumenkit/utils/event_bus.h"

#include <memory>

class LocaleChangeEvent : public BusEvent {
public:
    // The one instance of the process; it carries nothing, so every fire may share it.
    static std::shared_ptr<LocaleChangeEvent> getInstance()
    {
        static const auto instance = std::shared_ptr<LocaleChangeEvent>(new LocaleChangeEvent());
        return instance;
    }

private:
    LocaleChangeEvent() = default;
};
