/*
 * Exposes registration as a plain function, turning the host's handle into the C++ registrar.
 */
#include "plugin/lumenkit_plugin_c_api.h"

#include "plugin/lumenkit_plugin.h"

void LumenkitPluginCApiRegisterWithRegistrar(PennovaPluginRegistrarRef registrar)
{
    lumenkit::LumenkitPlugin::RegisterWithRegistrar(
        platform::channel::PluginRegistrarManager::instance().getRegistrar(registrar));
}
