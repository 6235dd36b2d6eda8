#pragma once
// The application-wide event bus: broadcast publish and subscribe by event type.
//
// fire() queues the event; every listener subscribed at that moment receives it on a later turn
// of the event loop (never inside fire), in the order of firing. Events are delivered by
// reference, so a listener reads the payload as it is at delivery time (event types keep one
// reused instance whose payload the firer overwrites). A subscription is bound to a context
// object: it ends when the context is destroyed or when cancel() is called.
//
//   auto sub = EventBusUtils::global()->on<ThemeChangeEvent>(this, [](ThemeChangeEvent& e) {...});
//   EventBusUtils::global()->fire(themeEvent);   // std::shared_ptr<ThemeChangeEvent>
#include "platform/core/result.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>

// Base of every event carried by the bus.
class BusEvent {
public:
    virtual ~BusEvent() = default;
};

class EventBus;

// Handle of one subscription. Copies share it; cancel() ends it for all of them.
class BusSubscription {
public:
    BusSubscription() = default;
    void cancel();
    bool isActive() const;

private:
    friend class EventBus;
    BusSubscription(EventBus* bus, quint64 id) : _bus(bus), _id(id) {}
    QPointer<EventBus> _bus;
    quint64 _id = 0;
};

class EventBus : public QObject {
    Q_OBJECT
public:
    explicit EventBus(QString name, QObject* parent = nullptr);
    ~EventBus() override;

    const QString& name() const { return _name; }

    // Fails on a closed bus.
    platform::Status fire(std::shared_ptr<BusEvent> event);

    // Events of type T or derived from it.
    template <class T>
    BusSubscription on(QObject* context, std::function<void(T&)> callback)
    {
        return subscribe(context, [cb = std::move(callback)](BusEvent& e) {
            if (auto* typed = dynamic_cast<T*>(&e))
                cb(*typed);
        });
    }
    // Every event.
    BusSubscription onAll(QObject* context, std::function<void(BusEvent&)> callback)
    {
        return subscribe(context, std::move(callback));
    }

    // Ends every subscription; later fires fail and queued deliveries are dropped.
    void close();
    bool isClosed() const { return _closed; }
    int listenerCount() const { return int(_listeners.size()); }

private:
    friend class BusSubscription;
    struct Listener {
        QPointer<QObject> context;
        bool hasContext = false;
        std::function<void(BusEvent&)> callback;
    };

    BusSubscription subscribe(QObject* context, std::function<void(BusEvent&)> callback);
    void cancel(quint64 id);
    bool isActive(quint64 id) const { return _listeners.count(id) != 0; }
    void deliver(const std::shared_ptr<BusEvent>& event, const std::vector<quint64>& ids);

    QString _name;
    std::map<quint64, Listener> _listeners;
    quint64 _nextId = 1;
    bool _closed = false;
};

// The registry of buses by name and the one bus the application uses, "globalEventBus".
class EventFactory {
public:
    static constexpr const char* kGlobalName = "globalEventBus";
    // The registered bus; a new one is made and registered when there is none.
    static EventBus* getInstance();
    // Unregisters the global bus and closes it; the next getInstance() makes a new, empty bus.
    static void destroy();
};

class EventBusUtils {
public:
    static EventBus* global() { return EventFactory::getInstance(); }
};
