/*
 * Turns a navigator's route changes into calls on the objects subscribed under each route's id; a
 * subscription ends when its route is popped or replaced.
 */
#include "platform/state/route_observer.h"

namespace platform::state {

void RouteAwareObserver::subscribe(RouteAware* aware, const Route& route)
{
    _subscribers[route.id].insert(aware);
}

void RouteAwareObserver::unsubscribe(RouteAware* aware)
{
    for (auto it = _subscribers.begin(); it != _subscribers.end();) {
        it->second.erase(aware);
        // Emptied sets are dropped too; erase returns the next entry, which keeps the walk valid.
        it = it->second.empty() ? _subscribers.erase(it) : std::next(it);
    }
}

bool RouteAwareObserver::isSubscribed(RouteAware* aware) const
{
    for (const auto& [_, set] : _subscribers)
        if (set.count(aware))
            return true;
    return false;
}

std::set<RouteAware*> RouteAwareObserver::subscribersOf(quint64 routeId) const
{
    auto it = _subscribers.find(routeId);
    return it == _subscribers.end() ? std::set<RouteAware*>{} : it->second;
}

void RouteAwareObserver::didPush(const Route& route, const Route* previous)
{
    // Copies: a callback may unsubscribe while we walk.
    if (previous)
        for (auto* a : subscribersOf(previous->id))
            a->didPushNext();
    // The navigator builds a page before it reports the push, so an object that subscribed during
    // the build is told here.
    for (auto* a : subscribersOf(route.id))
        a->didPush();
}

void RouteAwareObserver::didPop(const Route& route, const Route* previous)
{
    for (auto* a : subscribersOf(route.id))
        a->didPop();
    // Popping route 2 above route 1 calls didPop for the subscribers of 2, drops their entry, then
    // calls didPopNext for those of 1.
    _subscribers.erase(route.id);
    if (previous)
        for (auto* a : subscribersOf(previous->id))
            a->didPopNext();
}

void RouteAwareObserver::didReplace(const Route& newRoute, const Route& oldRoute)
{
    // A replacement neither covers nor uncovers the route below, so that one has nothing to hear.
    _subscribers.erase(oldRoute.id);
}

} // namespace platform::state
