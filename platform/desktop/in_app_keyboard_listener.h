#pragma once
// The keyboard listener seen through an application-wide event filter: it reports the keys pressed
// while a window of the program has the focus (held keys repeat as the system repeats them).
#include "platform/desktop/keyboard_listener.h"

#include <QObject>

namespace platform::desktop {

class InAppKeyboardListener : public QObject, public KeyboardListener {
    Q_OBJECT
public:
    explicit InAppKeyboardListener(QObject* parent = nullptr);
    ~InAppKeyboardListener() override;

    bool initialize() override;
    void setCallback(std::function<void(const KeyboardEvent&)> callback) override { _callback = std::move(callback); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const KeyboardEvent&)> _callback;
    bool _installed = false;
};

} // namespace platform::desktop
