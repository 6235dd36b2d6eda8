/*
 * Puts a small state machine between the UI's raw key-data stream and the handler that was already
 * there. injectKeyData() arms a timer, injectKeyDataNow() wraps the current handler, and from then
 * on each event goes through filter(). The flag _rewriting is the only memory of a run, so events
 * have to arrive in order.
 */
#include "app/utils/windows_injector.h"

#include <QPointer>
#include <QTimer>

namespace windows_injector_detail {

bool isClipboardHistory(const RawKeyData& e)
{
    return e.physical == WindowsInjector::kClipboardHistoryPhysical && e.logical == WindowsInjector::kControlLeftLogical;
}

RawKeyData replacement(const RawKeyData& incoming, RawKeyData::Type type, quint64 physical, quint64 logical)
{
    RawKeyData out;
    out.timeStamp = incoming.timeStamp;
    out.type = type;
    out.device = RawKeyData::Device::Keyboard;
    out.physical = physical;
    out.logical = logical;
    out.synthesized = false;
    return out;
}

} // namespace windows_injector_detail

WindowsInjector& WindowsInjector::instance()
{
    static WindowsInjector injector;
    return injector;
}

void WindowsInjector::injectKeyData(KeyDataChannel* channel, QObject* context)
{
    QTimer::singleShot(kInjectDelayMs, context, [this, channel] { injectKeyDataNow(channel); });
}

void WindowsInjector::injectKeyDataNow(KeyDataChannel* channel)
{
    // The flag is set only once a handler has been found, so a call that finds none leaves a later
    // call free to install.
    if (_installed || !channel)
        return;
    KeyDataHandler wrapped = channel->keyDataHandler();
    if (!wrapped)
        return;
    _installed = true;
    // The lambda keeps a copy of the old handler but a plain pointer to this object, so the
    // injector must outlive the channel's use of it; instance() lasts until program exit.
    channel->setKeyDataHandler([this, wrapped](const RawKeyData& event) { return filter(event, wrapped); });
}

bool WindowsInjector::filter(const RawKeyData& event, const KeyDataHandler& next)
{
    using windows_injector_detail::isClipboardHistory;
    using windows_injector_detail::replacement;
    using Type = RawKeyData::Type;
    const bool down = event.type == Type::Down;
    const bool up = event.type == Type::Up;

    // The run opens with a real key down that pairs the clipboard-history physical code with the
    // Control logical code. The remaining steps count only while the flag is set.
    if (!_rewriting && down && isClipboardHistory(event) && !event.synthesized) {
        _rewriting = true;
        return next(replacement(event, Type::Down, kControlLeftPhysical, kControlLeftLogical));
    }
    // The all-zero event inside a run carries no key, so it is reported as handled and next never
    // sees it.
    if (_rewriting && down && event.physical == 0 && event.logical == 0 && !event.synthesized)
        return true;
    // The direction is swapped on purpose: the real up becomes V down, and the synthesized down
    // after it becomes V up.
    if (_rewriting && up && isClipboardHistory(event) && !event.synthesized)
        return next(replacement(event, Type::Down, kVPhysical, kVLogical));
    if (_rewriting && down && isClipboardHistory(event) && event.synthesized)
        return next(replacement(event, Type::Up, kVPhysical, kVLogical));
    if (_rewriting && up && isClipboardHistory(event) && event.synthesized) {
        _rewriting = false;
        return next(replacement(event, Type::Up, kControlLeftPhysical, kControlLeftLogical));
    }
    // An event that fits no step ends the run and passes through unchanged.
    _rewriting = false;
    return next(event);
}
