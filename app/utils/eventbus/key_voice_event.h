#pragma once
// Fired by the keyboard listener on a key-down while typing sounds or the particle burst are on:
// the open editor plays a sound for the key.
#include "lumenkit/utils/event_bus.h"

#include <QString>
#include <memory>

class KeyVoiceEvent : public BusEvent {
public:
    explicit KeyVoiceEvent(QString value) : keyLabel(std::move(value)) {}

    // A new event with its own payload, so that two fires in one turn of the event loop deliver
    // both payloads (a shared instance would deliver the second one twice).
    static std::shared_ptr<KeyVoiceEvent> getInstance(QString value)
    {
        return std::make_shared<KeyVoiceEvent>(std::move(value));
    }

    const QString keyLabel;
};
