#pragma once
// Hot keys with key-down and key-up handlers. System-wide ones also work while another program has
// the focus where the platform allows it; in-application ones only while a window of ours has it.
#include "platform/core/result.h"

#include <QString>
#include <Qt>
#include <functional>

namespace platform::desktop {

enum class HotKeyScope { System, InApp };

struct HotKey {
    QString identifier;
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
    HotKeyScope scope = HotKeyScope::InApp;
};

class HotKeyService {
public:
    virtual ~HotKeyService() = default;
    // Replaces an earlier registration with the same identifier.
    virtual Status registerHotKey(const HotKey& hotKey, std::function<void()> keyDown,
                                  std::function<void()> keyUp = {}) = 0;
    virtual void unregister(const QString& identifier) = 0;
    virtual void unregisterAll() = 0;
    virtual bool isRegistered(const QString& identifier) const = 0;
};

} // namespace platform::desktop
