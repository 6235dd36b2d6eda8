/*
 * Finds the route whose page holds a widget, searching from the top route down, and subscribes the
 * route-aware object to it.
 */
#include "app/router/page_route_observer.h"

#include "platform/state/navigator.h"

#include <QWidget>

PageRouteObserver& PageRouteObserver::instance()
{
    static PageRouteObserver observer;
    return observer;
}

void PageRouteObserver::subscribe(platform::state::RouteAware* aware, QWidget* context,
                                  platform::state::Navigator* navigator)
{
    if (!navigator)
        navigator = platform::state::Navigator::root();
    if (!navigator || !aware || !context)
        return;
    for (int i = navigator->depth() - 1; i >= 0; --i) {
        const auto* route = navigator->routeAt(i);
        // The separate comparison is needed because a widget does not count as its own ancestor.
        if (route->page && (route->page == context || route->page->isAncestorOf(context))) {
            _observer.subscribe(aware, *route);
            return;
        }
    }
    // A page is built after its route became current and before the navigator holds it.
    const auto* top = navigator->current();
    // Only a widget without a parent can be the page being built; one inside a dialog has a parent
    // and must not be tied to the current route.
    if (top && !top->page && !context->parentWidget())
        _observer.subscribe(aware, *top);
}

void PageRouteObserver::unsubscribe(platform::state::RouteAware* aware)
{
    _observer.unsubscribe(aware);
}
