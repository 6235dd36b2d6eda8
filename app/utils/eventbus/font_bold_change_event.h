#pragma once
// Fired by the settings tab's bold switch: the root application rebuilds with every text bold or
// not.
#include "lumenkit/utils/event_bus.h"

#include <memory>

class FontBoldChangeEvent : public BusEvent {
public:
    explicit FontBoldChangeEvent(bool value) : bold(value) {}

    // A new event with its own payload, so that two fires in one turn of the event loop deliver
    // both payloads (a shared instance would deliver the second one twice).
    static std::shared_ptr<FontBoldChangeEvent> getInstance(bool value)
    {
        return std::make_shared<FontBoldChangeEvent>(value);
    }

    const bool bold;
};
