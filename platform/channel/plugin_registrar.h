#pragma once
// The plug-in side of the host boundary: a registrar wraps the host's handle, offers a messenger for
// channels and owns the plug-ins registered with it until the host destroys the handle.
#include "platform/channel/binary_messenger.h"
#include "platform/channel/plugin_abi.h"

#include <map>
#include <memory>
#include <vector>

namespace platform::channel {

class Plugin {
public:
    virtual ~Plugin() = default;
};

class PluginRegistrar {
public:
    explicit PluginRegistrar(PennovaPluginRegistrarRef handle);
    PluginRegistrar(const PluginRegistrar&) = delete;
    PluginRegistrar& operator=(const PluginRegistrar&) = delete;
    ~PluginRegistrar();

    BinaryMessenger* messenger() { return _messenger.get(); }
    void addPlugin(std::unique_ptr<Plugin> plugin) { _plugins.push_back(std::move(plugin)); }
    PennovaPluginRegistrarRef handle() const { return _handle; }

private:
    PennovaPluginRegistrarRef _handle;
    std::unique_ptr<BinaryMessenger> _messenger;
    std::vector<std::unique_ptr<Plugin>> _plugins;
};

// One registrar object per host handle: made on the first request, destroyed (with its plug-ins)
// when the host destroys the handle.
class PluginRegistrarManager {
public:
    static PluginRegistrarManager& instance();
    PluginRegistrar* getRegistrar(PennovaPluginRegistrarRef handle);

private:
    static void onHandleDestroyed(PennovaPluginRegistrarRef handle);
    std::map<PennovaPluginRegistrarRef, std::unique_ptr<PluginRegistrar>> _registrars;
};

} // namespace platform::channel
