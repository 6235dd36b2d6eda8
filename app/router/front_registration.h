#pragma once
// Registration for pages of which several may be open at once, each with its own controller (the
// relation-graph list as a page of its own, in the book detail page and in the editor's side tab):
// the registry holds one controller of a type, so the one registered is that of the page opened
// last, the one the user works in. When that page closes, the registration passes to the page
// opened before it that is still open, so whoever looks the controller up finds an open list for
// as long as one is open, and none after the last has closed.
//
// A page calls enter(controller) when it is built and leave(controller) when it closes; the page
// owns its controller, and leave() runs its close step.
#include "platform/state/registry.h"

#include <QPointer>
#include <algorithm>
#include <vector>

namespace front_registration {

namespace detail {

// The open pages' controllers of type T, oldest first.
template <class T>
std::vector<QPointer<T>>& open()
{
    static std::vector<QPointer<T>> controllers;
    return controllers;
}

template <class T>
void forgetGone()
{
    auto& controllers = open<T>();
    controllers.erase(std::remove_if(controllers.begin(), controllers.end(), [](const QPointer<T>& c) { return !c; }),
                      controllers.end());
}

} // namespace detail

// Registers the controller in front of any other of its type (which stays open, unregistered).
template <class T>
void enter(T* controller)
{
    auto& registry = platform::state::Registry::instance();
    detail::forgetGone<T>();
    detail::open<T>().emplace_back(controller);
    if (registry.template findOrNull<T>() != controller) {
        registry.template release<T>();
        registry.put(controller);
    }
}

// Closes the controller and takes it out; when it was registered, the newest open one that
// remains is registered instead.
template <class T>
void leave(T* controller)
{
    if (!controller)
        return;
    auto& registry = platform::state::Registry::instance();
    auto& controllers = detail::open<T>();
    controllers.erase(std::remove(controllers.begin(), controllers.end(), QPointer<T>(controller)), controllers.end());
    detail::forgetGone<T>();
    if (registry.template findOrNull<T>() == controller) {
        registry.template release<T>();
        if (!controllers.empty())
            registry.put(controllers.back().data());
    }
    controller->dispose();
}

} // namespace front_registration
