#pragma once
// A reactive value: setting a different value emits changed(), and widgets that watch it refresh.
#include <QObject>
#include <functional>
#include <utility>

namespace platform::state {

class RxNotifier : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void changed();
};

template <class T>
class Rx {
public:
    Rx() = default;
    explicit Rx(T value) : _value(std::move(value)) {}
    Rx(const Rx&) = delete;
    Rx& operator=(const Rx&) = delete;

    const T& value() const { return _value; }
    const T& operator()() const { return _value; }

    void set(T value)
    {
        if constexpr (requires(const T& a, const T& b) { a == b; }) {
            if (_value == value)
                return;
        }
        _value = std::move(value);
        Q_EMIT _notifier.changed();
    }
    Rx& operator=(T value) { set(std::move(value)); return *this; }

    // Change in place and notify (for containers).
    void modify(const std::function<void(T&)>& change)
    {
        change(_value);
        Q_EMIT _notifier.changed();
    }
    void refresh() { Q_EMIT _notifier.changed(); }

    // Calls onChange (bound to context's lifetime) after every change.
    QMetaObject::Connection watch(QObject* context, std::function<void()> onChange) const
    {
        return QObject::connect(&_notifier, &RxNotifier::changed, context, std::move(onChange));
    }
    const RxNotifier* notifier() const { return &_notifier; }

private:
    T _value{};
    mutable RxNotifier _notifier;
};

} // namespace platform::state
