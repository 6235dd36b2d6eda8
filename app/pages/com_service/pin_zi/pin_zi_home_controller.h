#pragma once
// The writing-room page's logic: it shows what the writing-room client (SocketManager) holds and
// sends every action through it. While registered it watches the client, so the client's events
// rebuild the page; the window's focus handler refreshes it. The page's dialogs (rules, create,
// room password, leave and kick confirmations, last result) open from here.
#include "app/pages/com_service/pin_zi/pin_zi_home_state.h"
#include "app/pages/com_service/pin_zi/pin_zi_room_view.h"
#include "lumenkit/page/rv_page_controller.h"

#include <QDateTime>
#include <QPointer>

class RvTextEditingController;
class SocketManager;

class PinZiHomeController : public RvPageController {
    Q_OBJECT
public:
    explicit PinZiHomeController(SocketManager* manager, QObject* parent = nullptr);

    PinZiHomeState state;
    // The chat input's text.
    RvTextEditingController* chatInputController() const { return _chatInput; }
    SocketManager* manager() const;

    void refreshData();
    void startSearch();
    void cancelSearch();
    void search(const QString& text);
    // Rebuilds now, then jumps the chat to its newest end once the rows are laid out.
    void refreshChatList();
    void showPinZiRule();
    void addRoom();
    void sendMsg();
    void showLastResult();

    // The room actions that ask first where a question belongs.
    void joinRoom(const Room& room);
    void exitRoom();
    void kickUser(const RoomUser& member);
    void prepare();
    void startGame();
    // Copies the invitation to the clipboard.
    void shareRoom();
    // "@Ta": the nickname before the chat input's text, and the focus to the input.
    void mention(const QString& nickname);

    // What the room view shows now (the current room must exist).
    PinZiRoomSnapshot roomSnapshot(const QDateTime& now) const;
    bool inRoom() const;

Q_SIGNALS:
    void chatFocusRequested();
    void chatScrollRequested();

protected:
    void onInit() override;
    void onReady() override;
    void onClose() override;

private:
    QPointer<SocketManager> _manager;
    RvTextEditingController* _chatInput;
    bool _watching = false;
};
