/*
 * Catches key events at a window, turns each into a raw record, runs it through the current
 * handler and maps the outcome to Qt's filter result. eventFilter() publishes the record and
 * window in members for the length of the handler call; deliver() reads them to let the original
 * pass or send a substitute. That substitute re-enters eventFilter(), where _sending waves it
 * through.
 */
#include "app/utils/qt_key_data_channel.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

QtKeyDataChannel::QtKeyDataChannel(QObject* parent) : QObject(parent)
{
    // The lambda holds this, so copies taken through keyDataHandler() must not be called once the
    // channel is gone.
    _handler = [this](const RawKeyData& event) { return deliver(event); };
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

QtKeyDataChannel::~QtKeyDataChannel()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

RawKeyData QtKeyDataChannel::toRaw(const QKeyEvent& event, bool spontaneous)
{
    RawKeyData raw;
    raw.timeStamp = qint64(event.timestamp());
    raw.type = event.type() == QEvent::KeyRelease ? RawKeyData::Type::Up
               : event.isAutoRepeat()             ? RawKeyData::Type::Repeat
                                                  : RawKeyData::Type::Down;
    raw.device = RawKeyData::Device::Keyboard;
    raw.character = event.type() == QEvent::KeyPress ? event.text() : QString();
    raw.synthesized = !spontaneous;
    const quint32 scan = event.nativeScanCode();
    const int key = event.key();
    if (key == 0 && scan == 0)
        return raw; // neither key nor scan code: 0/0
    // Scan code 0x1E, for example, becomes 0x160000001E.
    raw.physical = scan == kControlLeftScanCode ? WindowsInjector::kControlLeftPhysical
                   : scan == kVScanCode         ? WindowsInjector::kVPhysical
                                                : kWindowsPlane + scan;
    if (key == Qt::Key_Control)
        raw.logical = WindowsInjector::kControlLeftLogical;
    else if (key >= Qt::Key_A && key <= Qt::Key_Z)
        raw.logical = quint64(key - Qt::Key_A + 'a');
    else
        raw.logical = kQtKeyPlane + quint64(key);
    return raw;
}

bool QtKeyDataChannel::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // A key event reaches its window first and then the focused widget: it is filtered once, at
    // the window.
    if (_sending || (type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWindowType())
        return false;
    // The record lives on this stack frame; clearing both pointers after the call makes a late
    // deliver() return false instead of reading it.
    const RawKeyData raw = toRaw(*static_cast<QKeyEvent*>(event), event->spontaneous());
    _window = static_cast<QWindow*>(watched);
    _incoming = &raw;
    _passOriginal = false;
    const bool handled = _handler ? _handler(raw) : false;
    _incoming = nullptr;
    _window = nullptr;
    // The original goes on only when the handlers passed it on unchanged and nobody took it.
    return handled || !_passOriginal;
}

bool QtKeyDataChannel::deliver(const RawKeyData& event)
{
    if (_incoming && event == *_incoming) {
        _passOriginal = true;
        return false;
    }
    if (!_window)
        return false;
    int key = 0;
    quint32 scan = 0;
    QString text;
    if (event.logical == WindowsInjector::kControlLeftLogical) {
        key = Qt::Key_Control;
        scan = kControlLeftScanCode;
        // Updated before the modifiers are computed: Control's own press carries ControlModifier,
        // its release does not, and a V in between does.
        _controlDown = event.type != RawKeyData::Type::Up;
    } else if (event.logical == WindowsInjector::kVLogical) {
        key = Qt::Key_V;
        scan = kVScanCode;
        text = _controlDown ? QString(QChar(0x16)) : QStringLiteral("v");
    } else {
        return false; // no replacement of other keys is made
    }
    Qt::KeyboardModifiers modifiers = _controlDown ? Qt::ControlModifier : Qt::NoModifier;
    QKeyEvent replacement(event.type == RawKeyData::Type::Up ? QEvent::KeyRelease : QEvent::KeyPress, key, modifiers,
                          scan, 0, 0, text, event.type == RawKeyData::Type::Repeat);
    // sendEvent() returns only after delivery, so the flag spans the nested filter call; without
    // it the substitute would be handled as a new key.
    _sending = true;
    QCoreApplication::sendEvent(_window, &replacement);
    _sending = false;
    return true;
}
