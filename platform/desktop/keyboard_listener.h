#pragma once
// Reports key presses with the key's label while the program runs.
#include <QString>
#include <functional>

namespace platform::desktop {

struct KeyboardEvent {
    bool keyDown = true;
    QString label;   // "A", "1", "Space", "Enter", "Backspace", …
};

class KeyboardListener {
public:
    virtual ~KeyboardListener() = default;
    // False when the platform offers no listener; nothing is reported then.
    virtual bool initialize() = 0;
    virtual void setCallback(std::function<void(const KeyboardEvent&)> callback) = 0;
};

} // namespace platform::desktop
