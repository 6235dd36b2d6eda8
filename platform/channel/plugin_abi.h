#pragma once
// The C boundary between the program (the host) and a plug-in library. A plug-in exports one
// function taking a registrar handle; everything it needs of the host reaches it through the
// function table behind that handle, so host and plug-in share no C++ types across the boundary.
// Messages are opaque bytes; channels encode them with the standard method codec.
#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#define PENNOVA_PLUGIN_EXPORT __declspec(dllexport)
#else
#define PENNOVA_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct PennovaPluginRegistrar* PennovaPluginRegistrarRef;
// One pending answer; the receiver of a message answers it exactly once with send_response.
typedef struct PennovaMessageResponse* PennovaMessageResponseRef;

typedef void (*PennovaMessageCallback)(const uint8_t* message, size_t size, PennovaMessageResponseRef response,
                                       void* user_data);
typedef void (*PennovaRegistrarDestroyedCallback)(PennovaPluginRegistrarRef registrar);

typedef struct PennovaHostApi {
    // Installs (or, with a null callback, removes) the handler of messages sent on a channel.
    void (*set_message_callback)(PennovaPluginRegistrarRef registrar, const char* channel,
                                 PennovaMessageCallback callback, void* user_data);
    // Answers a message; an empty answer (size 0) means "not implemented".
    void (*send_response)(PennovaPluginRegistrarRef registrar, PennovaMessageResponseRef response,
                          const uint8_t* data, size_t size);
    // Called by the host just before the registrar goes away, so the plug-in can free what it owns.
    void (*set_destruction_callback)(PennovaPluginRegistrarRef registrar, PennovaRegistrarDestroyedCallback callback);
} PennovaHostApi;

struct PennovaPluginRegistrar {
    const PennovaHostApi* api;
};

typedef void (*PennovaPluginRegisterFunction)(PennovaPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif
