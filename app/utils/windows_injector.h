#pragma once
// Pasting from the Windows clipboard history reaches the program as an odd run of raw key events
// instead of a paste. This filter sits on the raw key-data stream, recognises that run and
// rewrites it into Control down, V down, V up, Control up, so text fields perform a plain Ctrl+V.
// It is installed once, one second after the root application starts, when "need_fix_clipboard"
// is on, and only where the platform offers a raw key-data stream.
#include <QObject>
#include <QString>
#include <functional>

struct RawKeyData {
    enum class Type { Down, Up, Repeat };
    enum class Device { Keyboard, DirectionalPad, Gamepad, Joystick };

    qint64 timeStamp = 0;
    Type type = Type::Down;
    Device device = Device::Keyboard;
    quint64 physical = 0;
    quint64 logical = 0;
    QString character;   // empty: none
    bool synthesized = false;

    bool operator==(const RawKeyData&) const = default;
};

// Answers whether the event was handled.
using KeyDataHandler = std::function<bool(const RawKeyData&)>;

// Where the raw key-data handler of the UI is read and replaced.
class KeyDataChannel {
public:
    virtual ~KeyDataChannel() = default;
    virtual KeyDataHandler keyDataHandler() const = 0;
    virtual void setKeyDataHandler(KeyDataHandler handler) = 0;
};

class WindowsInjector {
public:
    static constexpr quint64 kClipboardHistoryPhysical = 0x1600000000ULL;
    static constexpr quint64 kControlLeftLogical = 0x200000100ULL;
    static constexpr quint64 kControlLeftPhysical = 0x700E0ULL;
    static constexpr quint64 kVPhysical = 0x70019ULL;
    static constexpr quint64 kVLogical = 0x76ULL;
    static constexpr int kInjectDelayMs = 1000;

    static WindowsInjector& instance();

    // Installs the filter on the channel one second later (the UI installs its own handler first).
    // The timer belongs to context.
    void injectKeyData(KeyDataChannel* channel, QObject* context);
    // Wraps the channel's current handler with the filter; nothing when it has none. At most once.
    void injectKeyDataNow(KeyDataChannel* channel);
    bool isInstalled() const { return _installed; }

    // The filter for one event: passes the event, or its replacement, to next and returns next's
    // answer, or swallows the event (answers true without calling next).
    bool filter(const RawKeyData& event, const KeyDataHandler& next);
    bool isRewriting() const { return _rewriting; }

    WindowsInjector() = default;

private:
    bool _rewriting = false;
    bool _installed = false;
};
