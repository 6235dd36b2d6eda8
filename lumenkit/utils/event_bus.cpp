#include "lumenkit/utils/event_bus.h"

#include <QHash>
#include <QMetaObject>
#include <vector>

void BusSubscription::cancel()
{
    if (_bus)
        _bus->cancel(_id);
}

bool BusSubscription::isActive() const
{
    return _bus && _bus->isActive(_id);
}

EventBus::EventBus(QString name, QObject* parent) : QObject(parent), _name(std::move(name)) {}

EventBus::~EventBus() = default;

platform::Status EventBus::fire(std::shared_ptr<BusEvent> event)
{
    if (_closed)
        return platform::Status::failure(QStringLiteral("事件总线已关闭"));
    if (!event)
        return platform::Status::success();
    // The listeners of this moment, not those that subscribe before delivery.
    std::vector<quint64> ids;
    ids.reserve(_listeners.size());
    for (const auto& [id, _] : _listeners)
        ids.push_back(id);
    QMetaObject::invokeMethod(
        this, [this, event = std::move(event), ids = std::move(ids)] { deliver(event, ids); },
        Qt::QueuedConnection);
    return platform::Status::success();
}

void EventBus::deliver(const std::shared_ptr<BusEvent>& event, const std::vector<quint64>& ids)
{
    for (quint64 id : ids) {
        if (_closed)
            return;
        auto it = _listeners.find(id);
        if (it == _listeners.end())
            continue;
        if (it->second.hasContext && !it->second.context) {
            _listeners.erase(it);
            continue;
        }
        // Copy: the callback may cancel its own subscription.
        auto callback = it->second.callback;
        callback(*event);
    }
}

BusSubscription EventBus::subscribe(QObject* context, std::function<void(BusEvent&)> callback)
{
    if (_closed)
        return {};
    const quint64 id = _nextId++;
    _listeners.emplace(id, Listener{context, context != nullptr, std::move(callback)});
    if (context) {
        QPointer<EventBus> self(this);
        connect(context, &QObject::destroyed, this, [self, id] {
            if (self)
                self->cancel(id);
        });
    }
    return BusSubscription(this, id);
}

void EventBus::cancel(quint64 id)
{
    _listeners.erase(id);
}

void EventBus::close()
{
    _closed = true;
    _listeners.clear();
}

namespace event_bus_detail {

// Never destroyed, as the buses it holds live for the process: a registry torn down at exit would
// leave a bus that was never destroyed unreachable, and a bus used by a static's destructor gone.
QHash<QString, EventBus*>& registry()
{
    static auto* buses = new QHash<QString, EventBus*>;
    return *buses;
}

// Closed buses stay alive, and held, for the rest of the process: a reference kept across
// destroy() still reaches a bus that refuses fires.
std::vector<EventBus*>& closedBuses()
{
    static auto* buses = new std::vector<EventBus*>;
    return *buses;
}

} // namespace event_bus_detail

EventBus* EventFactory::getInstance()
{
    auto& buses = event_bus_detail::registry();
    const QString key = QString::fromLatin1(kGlobalName);
    if (auto* bus = buses.value(key))
        return bus;
    // Lives for the process; destroy() moves it to the closed buses.
    auto* bus = new EventBus(key);
    buses.insert(key, bus);
    return bus;
}

void EventFactory::destroy()
{
    auto& buses = event_bus_detail::registry();
    if (EventBus* bus = buses.take(QString::fromLatin1(kGlobalName))) {
        bus->close();
        event_bus_detail::closedBuses().push_back(bus);
    }
}
