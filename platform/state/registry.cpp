/*
 * Maps each type to a weak pointer, so an instance deleted elsewhere reads as not registered even
 * while its entry remains.
 */
#include "platform/state/registry.h"

namespace platform::state {

Registry& Registry::instance()
{
    static Registry registry;
    return registry;
}

QObject* Registry::lookup(std::type_index type) const
{
    auto it = _items.find(type);
    return it == _items.end() ? nullptr : it->second.data();
}

void Registry::store(std::type_index type, QObject* object)
{
    _items[type] = object;
    // Started only after it is stored, so its onInit can already find it by type.
    if (auto* c = qobject_cast<Controller*>(object))
        c->start();
}

bool Registry::removeType(std::type_index type)
{
    auto it = _items.find(type);
    if (it == _items.end())
        return false;
    QPointer<QObject> object = it->second;
    // The entry goes before dispose(), so onClose no longer finds this type registered.
    _items.erase(it);
    if (!object)
        return false;
    if (auto* c = qobject_cast<Controller*>(object.data()))
        c->dispose();
    object->deleteLater();
    return true;
}

QObject* Registry::releaseType(std::type_index type)
{
    auto it = _items.find(type);
    if (it == _items.end())
        return nullptr;
    QObject* object = it->second.data();
    _items.erase(it);
    return object;
}

void Registry::discard(QObject* object)
{
    // An object with a parent is left for that parent to delete.
    if (object && !object->parent())
        object->deleteLater();
}

void Registry::clear()
{
    // removeType erases from the map, which would break a direct walk over it, so the types are
    // collected first.
    std::vector<std::type_index> types;
    for (const auto& [type, _] : _items)
        types.push_back(type);
    for (auto type : types)
        removeType(type);
}

} // namespace platform::state
