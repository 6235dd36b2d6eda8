#pragma once
// Fired by the settings tab's text size: the root application rebuilds with the text scale (percent
// / 100).
#include "lumenkit/utils/event_bus.h"

#include <memory>

class FontSizeChangeEvent : public BusEvent {
public:
    explicit FontSizeChangeEvent(double value) : scale(value) {}

    // A new event with its own payload, so that two fires in one turn of the event loop deliver
    // both payloads (a shared instance would deliver the second one twice).
    static std::shared_ptr<FontSizeChangeEvent> getInstance(double value)
    {
        return std::make_shared<FontSizeChangeEvent>(value);
    }

    const double scale;
};
