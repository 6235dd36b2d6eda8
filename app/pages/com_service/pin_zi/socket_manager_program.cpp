// The program's writing-room client: the account as its identity, the preferences store for
// "auto_connect_pin_zi", and its place in the application context.
#include "app/config/app_context.h"
#include "app/pages/com_service/pin_zi/socket_manager.h"
#include "app/utils/account_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/toast_util.h"

SocketManager::Options SocketManager::programOptions()
{
    Options options;
    // The functions themselves are stored, not their results, so an account change shows at the
    // next read of the identity.
    options.identity = {&AccountUtils::getUserId, &AccountUtils::getUsername, &AccountUtils::getAvatar};
    options.setAutoConnect = [](bool inRoom) {
        platform::ignoreResult(RvSpUtil::setBool(kAutoConnectPinZi, inRoom),
                               "a lost write only costs the reconnection at the next start");
    };
    return options;
}

std::shared_ptr<SocketManager> SocketManager::installInProgram(AppContext& context, Options options)
{
    auto manager = std::make_shared<SocketManager>(std::move(options));
    context.socketManager = manager;
    context.neighbours.writingRoom = manager;
    // The callbacks below are kept by the account and the context and may be called after the
    // manager is gone. They hold it weakly and lock it per call: they then do nothing, and do not
    // prolong its life.
    std::weak_ptr<SocketManager> weak = manager;
    AccountUtils::setUserIdFollower([weak] {
        if (auto room = weak.lock())
            room->updateUserId();
    });
    context.writerEnv = WriterFormatterEnv::ofProgram([weak](qint64 count) {
        if (auto room = weak.lock())
            room->sendCharQty(count);
    });
    // The manager is also the receiver, so the connection ends with it and needs no guard.
    connect(manager.get(), &SocketManager::toastRequested, manager.get(),
            [](const QString& text) { RvToast::showNormal(text); });
    return manager;
}
