#pragma once
// Process-wide registry of instances by type. put() registers and starts a controller; when one of
// that type is already registered, that one stays and is returned (the offered one is discarded).
// find() of a missing type is a programming error: callers ask isRegistered() first.
#include "platform/state/controller.h"

#include <QObject>
#include <QPointer>
#include <cassert>
#include <typeindex>
#include <unordered_map>

namespace platform::state {

class Registry {
public:
    static Registry& instance();

    template <class T>
    T* put(T* object)
    {
        if (auto* existing = lookup(typeid(T))) {
            if (object != existing)
                discard(object);
            return static_cast<T*>(existing);
        }
        store(typeid(T), object);
        return object;
    }

    template <class T>
    T* find() const
    {
        QObject* o = lookup(typeid(T));
        assert(o && "find() of a type that is not registered");
        return static_cast<T*>(o);
    }

    template <class T>
    T* findOrNull() const { return static_cast<T*>(lookup(typeid(T))); }

    template <class T>
    bool isRegistered() const { return lookup(typeid(T)) != nullptr; }

    // Runs the instance's close step and removes it; the registry owned it, so it is deleted later.
    template <class T>
    bool remove() { return removeType(typeid(T)); }

    // Ends the registration without closing or deleting the instance, which its owner goes on
    // using (a list that another list of its kind now stands in front of). Returns the instance,
    // nullptr when none of the type was registered.
    template <class T>
    T* release() { return static_cast<T*>(releaseType(typeid(T))); }

    // Removes everything (tests, shut-down).
    void clear();

private:
    QObject* lookup(std::type_index type) const;
    void store(std::type_index type, QObject* object);
    bool removeType(std::type_index type);
    QObject* releaseType(std::type_index type);
    static void discard(QObject* object);

    std::unordered_map<std::type_index, QPointer<QObject>> _items;
};

} // namespace platform::state
