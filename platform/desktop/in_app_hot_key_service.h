#pragma once
// Hot keys seen through an application-wide event filter: they fire while a window of the program
// has the focus. Off Windows this serves the system-wide hot keys too (the platform offers no
// portable global grab). A matched key press is consumed; auto-repeats fire no second key-down.
#include "platform/desktop/hot_key_service.h"

#include <QObject>
#include <map>

namespace platform::desktop {

class InAppHotKeyService : public QObject, public HotKeyService {
    Q_OBJECT
public:
    // Watches every key event of the application.
    explicit InAppHotKeyService(QObject* parent = nullptr);
    ~InAppHotKeyService() override;

    Status registerHotKey(const HotKey& hotKey, std::function<void()> keyDown,
                          std::function<void()> keyUp = {}) override;
    void unregister(const QString& identifier) override;
    void unregisterAll() override;
    bool isRegistered(const QString& identifier) const override { return _entries.count(identifier) != 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        HotKey hotKey;
        std::function<void()> keyDown;
        std::function<void()> keyUp;
        bool down = false;
    };
    std::map<QString, Entry> _entries;
};

} // namespace platform::desktop
