#pragma once
// Observers of a navigator, and route-aware objects that learn when a route is covered by a push
// (didPushNext) or uncovered again by a pop (didPopNext).
#include "platform/state/route.h"

#include <QPointer>
#include <map>
#include <set>

namespace platform::state {

class RouteObserver {
public:
    virtual ~RouteObserver() = default;
    virtual void didPush(const Route& route, const Route* previous) {}
    virtual void didPop(const Route& route, const Route* previous) {}
    virtual void didReplace(const Route& newRoute, const Route& oldRoute) {}
};

class RouteAware {
public:
    virtual ~RouteAware() = default;
    virtual void didPush() {}
    virtual void didPop() {}
    virtual void didPushNext() {}
    virtual void didPopNext() {}
};

// Keeps, per route, the route-aware objects subscribed to it, and tells them what happens.
class RouteAwareObserver : public RouteObserver {
public:
    void subscribe(RouteAware* aware, const Route& route);
    void unsubscribe(RouteAware* aware);
    bool isSubscribed(RouteAware* aware) const;

    void didPush(const Route& route, const Route* previous) override;
    void didPop(const Route& route, const Route* previous) override;
    void didReplace(const Route& newRoute, const Route& oldRoute) override;

private:
    std::set<RouteAware*> subscribersOf(quint64 routeId) const;
    std::map<quint64, std::set<RouteAware*>> _subscribers;
};

} // namespace platform::state
