#pragma once
// The native side of the widget library: answers "getPlatformVersion" on the channel "lumenkit"
// with the Windows version the process runs on.
#include "platform/channel/method_channel.h"
#include "platform/channel/plugin_registrar.h"

namespace lumenkit {

class LumenkitPlugin : public platform::channel::Plugin {
public:
    static void RegisterWithRegistrar(platform::channel::PluginRegistrar* registrar);

    LumenkitPlugin();
    ~LumenkitPlugin() override;

    void HandleMethodCall(const platform::channel::MethodCall& call,
                          std::unique_ptr<platform::channel::MethodResult> result);
};

} // namespace lumenkit
