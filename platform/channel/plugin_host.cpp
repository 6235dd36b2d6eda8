/*
 * Runs the host end of the C plug-in boundary. Loading resolves a library's register function and
 * calls it with a new registrar handle, through whose function table the plug-in installs its
 * handlers. A message is then routed by channel name to the installed callback, along with a
 * heap-allocated response that holds the reply until the plug-in answers. The table's functions
 * are static, so those that change host state recover it from the registrar behind the handle.
 */
#include "platform/channel/plugin_host.h"

#include <QLibrary>

// A pending answer of the host: the reply to call once the receiver answers.
struct PennovaMessageResponse {
    platform::channel::BinaryReply reply;
};

namespace platform::channel {

// Adds the host's own fields to the C struct. The plug-in sees only the base part; the static_cast
// back to this type is valid only for handles made by newRegistrar.
struct PluginHost::Registrar : PennovaPluginRegistrar {
    PluginHost* host = nullptr;
    PennovaRegistrarDestroyedCallback destroyed = nullptr;
};

PluginHost::PluginHost() = default;

PluginHost::~PluginHost()
{
    // Each plug-in frees its registrar object, plug-ins and handlers now; the libraries stay
    // loaded until the process ends, so no code they handed out disappears under a caller.
    for (auto& registrar : _registrars) {
        // Runs while the registrars and the handler map still exist, because a plug-in may call
        // back through the table here to remove its handlers.
        if (registrar->destroyed)
            registrar->destroyed(registrar.get());
    }
    _handlers.clear();
    _registrars.clear();
}

const PennovaHostApi* PluginHost::hostApi()
{
    // Filled by position, so the order must match the fields of PennovaHostApi.
    static const PennovaHostApi api{&PluginHost::setMessageCallback, &PluginHost::sendResponse,
                                    &PluginHost::setDestructionCallback};
    return &api;
}

PennovaPluginRegistrarRef PluginHost::newRegistrar()
{
    auto registrar = std::make_unique<Registrar>();
    registrar->api = hostApi();
    registrar->host = this;
    // Each registrar has its own allocation, so handles already given out stay valid when the
    // vector grows.
    _registrars.push_back(std::move(registrar));
    return _registrars.back().get();
}

PluginHost& PluginHost::hostOf(PennovaPluginRegistrarRef registrar)
{
    return *static_cast<Registrar*>(registrar)->host;
}

Status PluginHost::loadPlugin(const QString& path, const char* registerSymbol)
{
    auto library = std::make_unique<QLibrary>(path);
    if (!library->load())
        return Status::failure(QStringLiteral("无法加载插件：%1").arg(library->errorString()));
    auto registerFunction = reinterpret_cast<PennovaPluginRegisterFunction>(library->resolve(registerSymbol));
    if (!registerFunction)
        return Status::failure(QStringLiteral("插件缺少入口：%1").arg(QString::fromLatin1(registerSymbol)));
    // The register function returns nothing, so a load counts as successful once its symbol is
    // resolved.
    _libraries.push_back(std::move(library));
    registerPlugin(registerFunction);
    return Status::success();
}

void PluginHost::registerPlugin(PennovaPluginRegisterFunction registerFunction)
{
    registerFunction(newRegistrar());
}

void PluginHost::send(const std::string& channel, const std::vector<uint8_t>& message, BinaryReply reply)
{
    auto it = _handlers.find(channel);
    if (it == _handlers.end()) {
        if (reply)
            reply(nullptr, 0);
        return;
    }
    // Ownership leaves with the raw pointer and returns in sendResponse, which frees it, so the
    // pointer is good for one answer only.
    auto* response = new PennovaMessageResponse{std::move(reply)};
    // Copied because the callback may remove or replace its own channel's handler, which would
    // change or free the map entry during the call.
    const Handler handler = it->second;
    handler.callback(message.data(), message.size(), response, handler.userData);
}

void PluginHost::invokeMethod(const std::string& channel, const MethodCall& call,
                              std::function<void(std::optional<MethodEnvelope>)> onAnswer)
{
    // With no handler on the channel, onAnswer runs before this method returns.
    send(channel, StandardMethodCodec::encodeMethodCall(call),
         [onAnswer = std::move(onAnswer)](const uint8_t* data, size_t size) {
             if (onAnswer)
                 onAnswer(StandardMethodCodec::decodeEnvelope(data, size));
         });
}

void PluginHost::setMessageCallback(PennovaPluginRegistrarRef registrar, const char* channel,
                                    PennovaMessageCallback callback, void* userData)
{
    auto& host = hostOf(registrar);
    if (!callback) {
        auto it = host._handlers.find(channel);
        // Only the registrar that installed a handler may take it away.
        if (it != host._handlers.end() && it->second.registrar == registrar)
            host._handlers.erase(it);
        return;
    }
    // The latest installation wins, even over another registrar's. The check above then keeps the
    // earlier registrar's removal from taking the new handler away.
    host._handlers[channel] = Handler{registrar, callback, userData};
}

void PluginHost::sendResponse(PennovaPluginRegistrarRef, PennovaMessageResponseRef response, const uint8_t* data,
                              size_t size)
{
    if (!response)
        return;
    // Taking ownership first frees the response on every path, including the one with no reply to
    // call.
    std::unique_ptr<PennovaMessageResponse> owned(response);
    if (owned->reply)
        owned->reply(data, size);
}

void PluginHost::setDestructionCallback(PennovaPluginRegistrarRef registrar, PennovaRegistrarDestroyedCallback callback)
{
    static_cast<Registrar*>(registrar)->destroyed = callback;
}

} // namespace platform::channel
