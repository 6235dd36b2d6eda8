#pragma once
// The raw key-data stream of the program's windows, where the clipboard-history key fix sits. An
// application-wide event filter turns each key press and release that reaches a window into
// RawKeyData and hands it to the handler. The channel's own handler, the one a filter wraps, lets
// Qt deliver the event as it came, or, for a replacement, delivers that as a key event to the
// window (and so to its focused widget) and drops the original.
//
// Codes: Control Left (scan code 0x1D) and V (0x2F) get their USB usage codes (0x700E0, 0x70019);
// any other scan code s becomes 0x1600000000 + s, so a key event without a scan code, as the
// clipboard history sends them, is 0x1600000000; an event with neither key nor scan code is 0/0.
// Logical codes: Control is Control Left, a letter its lower-case character, any other key
// 0x0100000000 + its Qt key. "synthesized" marks the events the program itself sent to the window
// rather than the window system.
#include "app/utils/windows_injector.h"

#include <QObject>

class QKeyEvent;
class QWindow;

class QtKeyDataChannel : public QObject, public KeyDataChannel {
    Q_OBJECT
public:
    static constexpr quint64 kWindowsPlane = 0x1600000000ULL;
    static constexpr quint64 kQtKeyPlane = 0x0100000000ULL;
    static constexpr quint32 kControlLeftScanCode = 0x1D;
    static constexpr quint32 kVScanCode = 0x2F;

    // Filters the key events of the whole application while it lives.
    explicit QtKeyDataChannel(QObject* parent = nullptr);
    ~QtKeyDataChannel() override;

    KeyDataHandler keyDataHandler() const override { return _handler; }
    void setKeyDataHandler(KeyDataHandler handler) override { _handler = std::move(handler); }

    static RawKeyData toRaw(const QKeyEvent& event, bool spontaneous);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The handler under any filter: answers whether the event was taken (a replacement delivered).
    bool deliver(const RawKeyData& event);

    KeyDataHandler _handler;
    QWindow* _window = nullptr;               // the window of the event being filtered
    const RawKeyData* _incoming = nullptr;    // the event being filtered
    bool _passOriginal = false;
    bool _sending = false;                    // a replacement is being delivered
    bool _controlDown = false;                // a replaced Control key is held
};
