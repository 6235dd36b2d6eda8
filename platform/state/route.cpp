/*
 * Keeps page factories by name, plus a list of names in order of first adding; adding a name again
 * swaps its factory but keeps its place.
 */
#include "platform/state/route.h"

namespace platform::state {

void RouteTable::add(const QString& name, Factory factory)
{
    if (!_factories.count(name))
        _order.append(name);
    _factories[name] = std::move(factory);
}

QWidget* RouteTable::build(const QString& name) const
{
    auto it = _factories.find(name);
    return it == _factories.end() || !it->second ? nullptr : it->second();
}

QStringList RouteTable::names() const
{
    return _order;
}

} // namespace platform::state
