#pragma once
// System-wide hot keys through RegisterHotKey on Windows (WM_HOTKEY reaches a native event filter);
// in-application ones go to the in-application service. Windows reports no key-up for a
// registered hot key, so key-up handlers of system-wide keys are not called.
#include <QtGlobal>
#ifdef Q_OS_WIN
#include "platform/desktop/in_app_hot_key_service.h"

#include <QAbstractNativeEventFilter>

namespace platform::desktop {

class WinHotKeyService : public QObject, public HotKeyService, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit WinHotKeyService(QObject* parent = nullptr);
    ~WinHotKeyService() override;

    Status registerHotKey(const HotKey& hotKey, std::function<void()> keyDown,
                          std::function<void()> keyUp = {}) override;
    void unregister(const QString& identifier) override;
    void unregisterAll() override;
    bool isRegistered(const QString& identifier) const override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Entry {
        int id = 0;
        std::function<void()> keyDown;
    };
    InAppHotKeyService _inApp;
    std::map<QString, Entry> _system;
    int _nextId = 1;
};

} // namespace platform::desktop
#endif
