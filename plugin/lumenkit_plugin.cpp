/*
 * Registers a plug-in object that answers one method with the Windows version as text. The
 * registrar takes ownership of the object while the channel's handler only borrows it, so the
 * object must live for as long as calls can arrive.
 */
#include "plugin/lumenkit_plugin.h"

#include "plugin/windows_version.h"

namespace lumenkit {

void LumenkitPlugin::RegisterWithRegistrar(platform::channel::PluginRegistrar* registrar)
{
    // The channel object is only needed to install the handler; the handler stays with the
    // messenger under the channel's name.
    platform::channel::MethodChannel channel(registrar->messenger(), "lumenkit");
    auto plugin = std::make_unique<LumenkitPlugin>();
    // Taken before the move below, which leaves plugin null.
    LumenkitPlugin* borrowed = plugin.get();
    channel.setMethodCallHandler([borrowed](const platform::channel::MethodCall& call,
                                            std::unique_ptr<platform::channel::MethodResult> result) {
        borrowed->HandleMethodCall(call, std::move(result));
    });
    registrar->addPlugin(std::move(plugin));
}

LumenkitPlugin::LumenkitPlugin() = default;

LumenkitPlugin::~LumenkitPlugin() = default;

void LumenkitPlugin::HandleMethodCall(const platform::channel::MethodCall& call,
                                      std::unique_ptr<platform::channel::MethodResult> result)
{
    if (call.method != "getPlatformVersion") {
        result->notImplemented();
        return;
    }
    std::string version = "Windows ";
    // Each test means "this or newer", so the newest comes first: Windows 8.1 is 6.3, fails 10.0
    // and passes 6.2, giving "Windows 8".
    if (isWindowsVersionOrGreater(10, 0, 0))
        version += "10+";
    else if (isWindowsVersionOrGreater(6, 2, 0))
        version += "8";
    else if (isWindowsVersionOrGreater(6, 1, 0))
        version += "7";
    result->success(platform::channel::EncodableValue(version));
}

} // namespace lumenkit
