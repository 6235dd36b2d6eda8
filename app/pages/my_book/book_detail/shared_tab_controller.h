#pragma once
// One controller for every tab of a type shown at once (the book detail page's tab and the
// editor's side tab of the same list): the first tab registers its controller, the others take
// the registered one (the registry's register-or-return-existing put), and the last tab to let go
// removes it from the registry, which runs its close step. The number of tabs holding it is kept
// on the controller itself.
#include "platform/state/registry.h"

#include <QVariant>

namespace shared_tab_controller {

inline constexpr char kHolds[] = "sharedTabHolds";

// The registered controller of type T, registering `offered` (else a new T) when there is none.
// An offered controller that is not used is dropped unstarted.
template <class T>
T* hold(T* offered = nullptr)
{
    auto& registry = platform::state::Registry::instance();
    T* held = nullptr;
    if (registry.isRegistered<T>())
        held = offered ? registry.put(offered) : registry.find<T>();
    else
        held = registry.put(offered ? offered : new T);
    held->setProperty(kHolds, held->property(kHolds).toInt() + 1);
    return held;
}

// One tab less holds it; the last one removes it from the registry.
template <class T>
void release(T* held)
{
    if (!held)
        return;
    const int holds = held->property(kHolds).toInt() - 1;
    held->setProperty(kHolds, holds);
    auto& registry = platform::state::Registry::instance();
    if (holds <= 0 && registry.template findOrNull<T>() == held)
        registry.template remove<T>();
}

} // namespace shared_tab_controller
