#pragma once
// The plug-in library's one export: the host calls it once at start-up with its registrar handle.
#include "platform/channel/plugin_abi.h"

#ifdef __cplusplus
extern "C" {
#endif

PENNOVA_PLUGIN_EXPORT void LumenkitPluginCApiRegisterWithRegistrar(PennovaPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif
