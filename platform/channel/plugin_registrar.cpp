/*
 * Puts C++ objects on top of the host's C handle for use by plug-in code. The manager keeps one
 * registrar per handle, and that registrar owns the messenger and the plug-ins. The host reaches a
 * handler through a static function and the address of its map slot. When the host destroys the
 * handle, the manager erases the registrar, which frees the plug-ins and then takes the handlers
 * off the host.
 */
#include "platform/channel/plugin_registrar.h"

namespace platform::channel {

namespace plugin_registrar_detail {

// Messenger that forwards to the host's function table. Each handler lives in a map slot whose
// address is handed to the host as user data.
class HostMessenger : public BinaryMessenger {
public:
    explicit HostMessenger(PennovaPluginRegistrarRef handle) : _handle(handle) {}
    ~HostMessenger() override
    {
        // The host holds the addresses of these slots, so it has to drop them before the map is
        // freed.
        for (auto& [channel, handler] : _handlers)
            _handle->api->set_message_callback(_handle, channel.c_str(), nullptr, nullptr);
    }

    void setMessageHandler(const std::string& channel, BinaryMessageHandler handler) override
    {
        if (!handler) {
            // The host lets go of the slot before erase frees it.
            _handle->api->set_message_callback(_handle, channel.c_str(), nullptr, nullptr);
            _handlers.erase(channel);
            return;
        }
        // Map nodes do not move, so the address given to the host stays valid while other channels
        // come and go. Setting a channel again reuses its slot.
        auto& slot = _handlers[channel];
        slot.handle = _handle;
        slot.handler = std::move(handler);
        _handle->api->set_message_callback(_handle, channel.c_str(), &HostMessenger::dispatch, &slot);
    }

private:
    struct Slot {
        PennovaPluginRegistrarRef handle = nullptr;
        BinaryMessageHandler handler;
    };

    static void dispatch(const uint8_t* message, size_t size, PennovaMessageResponseRef response, void* userData)
    {
        auto* slot = static_cast<Slot*>(userData);
        // The reply captures the handle instead of the slot, so a late answer does not depend on
        // the handler still being installed. The handle itself must still exist by then.
        PennovaPluginRegistrarRef handle = slot->handle;
        slot->handler(message, size, [handle, response](const uint8_t* data, size_t length) {
            handle->api->send_response(handle, response, data, length);
        });
    }

    PennovaPluginRegistrarRef _handle;
    std::map<std::string, Slot> _handlers;
};

} // namespace plugin_registrar_detail

PluginRegistrar::PluginRegistrar(PennovaPluginRegistrarRef handle)
    : _handle(handle), _messenger(std::make_unique<plugin_registrar_detail::HostMessenger>(handle))
{
}

PluginRegistrar::~PluginRegistrar()
{
    // Plug-ins first: their handlers may point at them, and the messenger removes the handlers.
    _plugins.clear();
    _messenger.reset();
}

PluginRegistrarManager& PluginRegistrarManager::instance()
{
    static PluginRegistrarManager manager;
    return manager;
}

PluginRegistrar* PluginRegistrarManager::getRegistrar(PennovaPluginRegistrarRef handle)
{
    auto it = _registrars.find(handle);
    if (it != _registrars.end())
        return it->second.get();
    auto registrar = std::make_unique<PluginRegistrar>(handle);
    auto* raw = registrar.get();
    _registrars.emplace(handle, std::move(registrar));
    // Without this the registrar would outlive its handle, and a later handle at the same address
    // would be given the stale object.
    handle->api->set_destruction_callback(handle, &PluginRegistrarManager::onHandleDestroyed);
    return raw;
}

void PluginRegistrarManager::onHandleDestroyed(PennovaPluginRegistrarRef handle)
{
    // The handle must still be usable here, because the messenger's destructor calls through its
    // function table.
    instance()._registrars.erase(handle);
}

} // namespace platform::channel
