#pragma once
// The one observer of the root navigator's page routes: route-aware objects subscribe to the
// route of the page that holds them and learn when a page pushed over it is popped again.
#include "platform/state/route_observer.h"

class QWidget;

namespace platform::state {
class Navigator;
}

class PageRouteObserver {
public:
    static PageRouteObserver& instance();

    // What the root application adds to its navigator.
    platform::state::RouteAwareObserver& observer() { return _observer; }

    // Subscribes `aware` to the page route that holds `context` (a page being built counts as
    // the route it is built for). Nothing when `context` lies on no route of the navigator (a
    // dialog or another overlay). The root navigator unless one is given.
    void subscribe(platform::state::RouteAware* aware, QWidget* context,
                   platform::state::Navigator* navigator = nullptr);
    void unsubscribe(platform::state::RouteAware* aware);

private:
    PageRouteObserver() = default;
    platform::state::RouteAwareObserver _observer;
};
