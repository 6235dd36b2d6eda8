#pragma once
// Fired by the chapter editor's input formatter with a short text just typed: the root application
// queues it for reading aloud.
#include "lumenkit/utils/event_bus.h"

#include <QString>
#include <memory>

class TtsEvent : public BusEvent {
public:
    explicit TtsEvent(QString value) : text(std::move(value)) {}

    // A new event with its own payload, so that two fires in one turn of the event loop deliver
    // both payloads (a shared instance would deliver the second one twice).
    static std::shared_ptr<TtsEvent> getInstance(QString value)
    {
        return std::make_shared<TtsEvent>(std::move(value));
    }

    const QString text;
};
