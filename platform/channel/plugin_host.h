#pragma once
// The program's side of the plug-in boundary: it loads plug-in libraries, hands each a registrar
// handle, keeps the channel handlers they install and delivers messages to them. It outlives every
// registrar it made; destroying it tells each plug-in to free what it owns.
#include "platform/channel/binary_messenger.h"
#include "platform/channel/plugin_abi.h"
#include "platform/channel/standard_method_codec.h"
#include "platform/core/result.h"

#include <QString>
#include <map>
#include <memory>
#include <vector>

class QLibrary;

namespace platform::channel {

class PluginHost {
public:
    PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;
    ~PluginHost();

    // Loads the library at path and calls its registration export with a new registrar.
    Status loadPlugin(const QString& path, const char* registerSymbol);
    // Calls a registration function already in the process with a new registrar.
    void registerPlugin(PennovaPluginRegisterFunction registerFunction);

    bool hasHandler(const std::string& channel) const { return _handlers.count(channel) != 0; }
    // Delivers a message; with no handler on the channel the reply is empty at once.
    void send(const std::string& channel, const std::vector<uint8_t>& message, BinaryReply reply);
    // Encodes a method call and decodes its answer (an undecodable answer arrives as no value).
    void invokeMethod(const std::string& channel, const MethodCall& call,
                      std::function<void(std::optional<MethodEnvelope>)> onAnswer);

    // The C function table behind every registrar this host makes.
    static const PennovaHostApi* hostApi();

    struct Registrar;

private:
    struct Handler {
        PennovaPluginRegistrarRef registrar = nullptr;
        PennovaMessageCallback callback = nullptr;
        void* userData = nullptr;
    };

    PennovaPluginRegistrarRef newRegistrar();
    static PluginHost& hostOf(PennovaPluginRegistrarRef registrar);
    static void setMessageCallback(PennovaPluginRegistrarRef registrar, const char* channel,
                                   PennovaMessageCallback callback, void* userData);
    static void sendResponse(PennovaPluginRegistrarRef registrar, PennovaMessageResponseRef response,
                             const uint8_t* data, size_t size);
    static void setDestructionCallback(PennovaPluginRegistrarRef registrar, PennovaRegistrarDestroyedCallback callback);

    std::vector<std::unique_ptr<Registrar>> _registrars;
    std::vector<std::unique_ptr<QLibrary>> _libraries;
    std::map<std::string, Handler> _handlers;
};

} // namespace platform::channel
