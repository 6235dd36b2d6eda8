/*
 * Keeps a vector of routes in step with the pages of the stacked widget, the last route being the
 * one shown. Both push forms end in pushRoute; pop, replaceNamed and offAllNamed take the top off
 * through takeTop, which hands back the route with its page still alive. Observers hear of the
 * change while that page exists, and then it is deleted. In pop and replaceNamed the signal and
 * the result callback come last, so a callback meets a settled stack and may navigate again.
 */
#include "platform/state/navigator.h"

#include <QPointer>

namespace platform::state {

namespace {
// Turns null by itself when the navigator is destroyed, so root() then returns nullptr rather than
// a dangling pointer.
QPointer<Navigator> g_root;
}

Navigator::Navigator(const RouteTable* table, QWidget* parent) : QStackedWidget(parent), _table(table) {}

Navigator::~Navigator()
{
    // Pages go before the navigator, newest first, so controllers close in reverse push order.
    closeAll();
}

void Navigator::closeAll()
{
    while (!_routes.empty()) {
        auto route = std::move(_routes.back());
        _routes.pop_back();
        // The route has already left the vector, so code run by the page's destructor finds the
        // route below as current().
        delete route->page;
    }
}

Navigator* Navigator::root() { return g_root.data(); }

void Navigator::setRoot(Navigator* navigator) { g_root = navigator; }

bool Navigator::pushNamed(const QString& name, const QVariantMap& arguments, ResultCallback onResult)
{
    if (!_table || !_table->contains(name))
        return false;
    auto route = std::make_unique<Route>();
    route->id = _nextId++;
    route->name = name;
    route->arguments = arguments;
    route->onResult = std::move(onResult);
    pushRoute(std::move(route));
    return true;
}

void Navigator::pushPage(QWidget* page, const QString& name, const QVariantMap& arguments, ResultCallback onResult)
{
    auto route = std::make_unique<Route>();
    route->id = _nextId++;
    route->name = name;
    route->arguments = arguments;
    route->page = page;
    route->onResult = std::move(onResult);
    pushRoute(std::move(route));
}

void Navigator::pushRoute(std::unique_ptr<Route> route)
{
    // Must be read before the push, or it would be the new route itself. It stays valid when the
    // vector grows, since the vector moves only the owning pointers.
    const Route* previous = current();
    Route* r = route.get();
    // The route is current before its page is built, so a page reads its arguments while built.
    _routes.push_back(std::move(route));
    // Routes from pushPage bring their page along; only those from pushNamed, whose name was
    // checked against the table, are built here.
    if (!r->page)
        r->page = _table->build(r->name);
    addWidget(r->page);
    setCurrentWidget(r->page);
    // Walks a copy, so an observer may add or remove observers from inside its callback.
    for (auto* o : std::vector<RouteObserver*>(_observers))
        o->didPush(*r, previous);
    Q_EMIT currentRouteChanged();
}

std::unique_ptr<Route> Navigator::takeTop()
{
    // The stack must not be empty here; each caller checks first. removeWidget does not delete the
    // page, so the caller has to.
    auto route = std::move(_routes.back());
    _routes.pop_back();
    removeWidget(route->page);
    if (const Route* below = current())
        setCurrentWidget(below->page);
    return route;
}

bool Navigator::pop(const QVariant& result)
{
    if (!canPop())
        return false;
    auto route = takeTop();
    for (auto* o : std::vector<RouteObserver*>(_observers))
        o->didPop(*route, current());
    delete route->page;
    route->page = nullptr;
    Q_EMIT currentRouteChanged();
    if (route->onResult)
        route->onResult(result);
    return true;
}

bool Navigator::back(QWidget* from, const QVariant& result)
{
    // Starts at the widget itself and climbs. With a nested navigator holding one route inside
    // another holding three, the nested one is passed over and the outer one goes down to two.
    for (QWidget* w = from; w; w = w->parentWidget())
        if (auto* navigator = qobject_cast<Navigator*>(w); navigator && navigator->canPop())
            return navigator->pop(result);
    Navigator* rootNavigator = root();
    return rootNavigator && rootNavigator->pop(result);
}

bool Navigator::popUntil(const QString& name)
{
    if (!containsRoute(name))
        return false;
    // With /A, /B, /C, /D and the name /B, this pops /D and /C, giving their callbacks an invalid
    // result. If a name occurs twice, the one nearest the top ends the walk.
    while (current() && current()->name != name && pop()) {}
    return true;
}

bool Navigator::replaceNamed(const QString& name, const QVariantMap& arguments, ResultCallback onResult)
{
    if (!_table || !_table->contains(name))
        return false;
    if (_routes.empty())
        return pushNamed(name, arguments, std::move(onResult));
    // Does not go through pushRoute, because observers must get one didReplace instead of a pop
    // and a push.
    auto old = takeTop();
    auto route = std::make_unique<Route>();
    route->id = _nextId++;
    route->name = name;
    route->arguments = arguments;
    route->onResult = std::move(onResult);
    Route* r = route.get();
    _routes.push_back(std::move(route));
    r->page = _table->build(name);
    addWidget(r->page);
    setCurrentWidget(r->page);
    for (auto* o : std::vector<RouteObserver*>(_observers))
        o->didReplace(*r, *old);
    delete old->page;
    old->page = nullptr;
    Q_EMIT currentRouteChanged();
    // The replaced route is done as if popped without a result: whoever waits for it hears back
    // now, with the new route already in place.
    if (old->onResult)
        old->onResult(QVariant());
    return true;
}

bool Navigator::offAllNamed(const QString& name, const QVariantMap& arguments)
{
    if (!_table || !_table->contains(name))
        return false;
    // pop() refuses to remove the last route, so the loop takes routes off itself; for the last
    // one observers get nullptr as the route below.
    while (!_routes.empty()) {
        auto route = takeTop();
        for (auto* o : std::vector<RouteObserver*>(_observers))
            o->didPop(*route, current());
        delete route->page;
    }
    return pushNamed(name, arguments);
}

const Route* Navigator::routeAt(int index) const
{
    // Index 0 is the bottom route.
    return index >= 0 && index < depth() ? _routes[size_t(index)].get() : nullptr;
}

bool Navigator::containsRoute(const QString& name) const
{
    for (const auto& r : _routes)
        if (r->name == name)
            return true;
    return false;
}

void Navigator::addObserver(RouteObserver* observer) { _observers.push_back(observer); }

void Navigator::removeObserver(RouteObserver* observer) { std::erase(_observers, observer); }

} // namespace platform::state
