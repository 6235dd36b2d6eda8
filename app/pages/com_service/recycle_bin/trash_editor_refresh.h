#pragma once
// After a restore from the recycle bin opened in the chapter editor, the editor's list of the
// restored kind shows it at once: the list controller registered for the type, when one is,
// reloads. The lists take this as a dependency, so tests hand in their own.
#include "platform/state/registry.h"

#include <functional>

template <class C>
std::function<void()> refreshRegistered()
{
    return [] {
        if (auto* controller = platform::state::Registry::instance().findOrNull<C>())
            controller->refreshData();
    };
}
