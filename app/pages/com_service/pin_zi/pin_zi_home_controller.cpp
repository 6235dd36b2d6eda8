/*
 * Connects the writing-room page to a SocketManager that it does not own. onInit registers as a
 * watcher and turns the manager's signals into page rebuilds, onReady starts the connection and
 * loads the list, and onClose undoes the registration. User actions go the other way, some through
 * a dialog first, and their effects come back as signals. Dialog callbacks hold their own guarded
 * pointer to the manager instead of the controller, so they still work when the page has gone
 * before the dialog is answered.
 */
#include "app/pages/com_service/pin_zi/pin_zi_home_controller.h"

#include "app/pages/com_service/pin_zi/pin_zi_create_room_dialog.h"
#include "app/pages/com_service/pin_zi/pin_zi_texts.h"
#include "app/pages/com_service/pin_zi/socket_manager.h"
#include "app/utils/account_util.h"
#include "app/utils/tools_util.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/text_filed_utils.h"
#include "lumenkit/utils/text_input_format_utils.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"

#include <QRandomGenerator>
#include <QTimer>

// The manager is held by QPointer and may vanish, hence the null tests throughout; the text
// controller is a child of this object and is destroyed with it.
PinZiHomeController::PinZiHomeController(SocketManager* manager, QObject* parent)
    : RvPageController(parent), _manager(manager), _chatInput(new RvTextEditingController(QString(), this))
{
}

SocketManager* PinZiHomeController::manager() const { return _manager; }

void PinZiHomeController::onInit()
{
    if (!_manager)
        return;
    _manager->addWatcher();
    // Remembers that addWatcher was called, so onClose makes exactly one matching removeWatcher
    // call, and none if onInit found no manager.
    _watching = true;
    connect(_manager, &SocketManager::roomChanged, this, [this] { update(); });
    connect(_manager, &SocketManager::chatChanged, this, &PinZiHomeController::refreshChatList);
    connect(_manager, &SocketManager::searchCancelRequested, this, &PinZiHomeController::cancelSearch);
    // The callback tests isClosed itself, so a connection change that arrives after closing
    // rebuilds nothing.
    _manager->isConnected.watch(this, [this] {
        if (!isClosed())
            update();
    });
}

void PinZiHomeController::onReady()
{
    if (isClosed() || !_manager)
        return;
    // Connects only when not connected; the list loads either way.
    _manager->initSocket();
    refreshData();
}

void PinZiHomeController::onClose()
{
    if (_manager && _watching)
        _manager->removeWatcher();
    _watching = false;
    // Cuts the manager's signal connections to this object; the manager can outlive the page, and
    // its later signals must not rebuild a closed one.
    if (_manager)
        _manager->disconnect(this);
    RvPageController::onClose();
}

// Covers the null manager too, so after a true result callers may dereference both _manager and
// its current room.
bool PinZiHomeController::inRoom() const { return _manager && _manager->currentRoom().has_value(); }

void PinZiHomeController::refreshData()
{
    if (_manager && !isClosed())
        _manager->refreshData(false, state.searchText);
}

void PinZiHomeController::startSearch()
{
    state.titleBarShowMode = TitleBarShowMode::search;
    update();
}

void PinZiHomeController::cancelSearch()
{
    state.titleBarShowMode = TitleBarShowMode::normal;
    update();
    // A search that is no longer shown filters nothing: the focus refreshes would otherwise keep
    // its text while the socket's refreshes list every room, and the list would flip between them.
    if (state.searchText.isEmpty())
        return;
    // Must be cleared before the refresh, because refreshData sends state.searchText as the
    // filter.
    state.searchText.clear();
    refreshData();
}

void PinZiHomeController::search(const QString& text)
{
    // The text is kept in the state so that later refreshes ask for the same filter.
    state.searchText = text;
    refreshData();
}

void PinZiHomeController::refreshChatList()
{
    update();
    // The page rebuilds on the next turn; the jump waits for that and for the rows' layout.
    QTimer::singleShot(0, this, [this] {
        QTimer::singleShot(0, this, [this] { Q_EMIT chatScrollRequested(); });
    });
}

void PinZiHomeController::showPinZiRule()
{
    RvMsgDialogOptions options;
    options.title = QStringLiteral("拼字规则说明");
    options.msgTextAlign = Qt::AlignLeft;
    RvDialog::showMsgDialog(PinZiTexts::rules(), options);
}

void PinZiHomeController::addRoom()
{
    // The manager may be destroyed while the dialog is open. The callback then returns a failure,
    // which the dialog shows as a toast while staying open.
    QPointer<SocketManager> manager(_manager);
    PinZiCreateRoomDialog::show([manager](const PinZiRoomRequest& room) -> platform::Status {
        if (!manager)
            return platform::Status::failure(SocketManager::kNotConnected);
        CreateRoomRequest request;
        request.type = room.mode;
        request.goal = room.goal;
        request.roomName = AccountUtils::getUsername() + QStringLiteral("的拼字房间");
        request.maxUsers = room.maxUsers;
        request.password = room.password;
        // Drawn for each request, so confirming again after a refusal may send another motto.
        request.motivation = PinZiCreateRoom::pickMotto(*QRandomGenerator::global());
        return manager->createRoom(request);
    });
}

void PinZiHomeController::sendMsg()
{
    const QString text = _chatInput->text();
    if (text.isEmpty()) {
        RvToast::showNormal(QStringLiteral("请输入消息内容"));
    } else {
        if (_manager)
            _manager->sendMsg(text);
        _chatInput->clear();
    }
    // Requested after an empty message as well as after a sent one, so the user can go on typing.
    Q_EMIT chatFocusRequested();
}

void PinZiHomeController::showLastResult()
{
    if (!inRoom())
        return;
    // The snapshot is taken once and copied into the dialog's builder, so the result shown does
    // not change with the room behind it.
    const PinZiRoomSnapshot snapshot = roomSnapshot(QDateTime::currentDateTime());
    RvCustomDialogOptions options;
    options.title = QStringLiteral("🏆上一轮拼字结果");
    options.width = 400;
    options.isShowLeft = false;
    options.rightBtnText = QStringLiteral("我知道了");
    RvDialog::showCustomDialog(
        [snapshot] { return PinZiRoomView::lastResultContent(PinZiLook::of(std::nullopt), snapshot); }, options);
}

void PinZiHomeController::joinRoom(const Room& room)
{
    if (!_manager)
        return;
    QPointer<SocketManager> manager(_manager);
    // A room without a password is joined at once; the others first ask for it.
    if (!room.hasPassword) {
        manager->joinRoom(room);
        return;
    }
    RvInputDialogOptions options;
    options.placeHolder = QStringLiteral("请输入6位数房间密码");
    options.inputFormatters = TextInputFormatUtils::numbers();
    options.maxCharCount = 6;
    options.password = true;
    // The lambda holds a copy of the room, because the reference may point into a list that a
    // refresh replaces while the dialog is open.
    RvDialog::showInputDialog(
        QStringLiteral("输入房间密码"),
        [manager, room](const QString& password) {
            if (manager)
                manager->joinRoom(room, password);
        },
        options);
}

void PinZiHomeController::exitRoom()
{
    if (!inRoom())
        return;
    QPointer<SocketManager> manager(_manager);
    RvDialog::showConfirmDialog(QStringLiteral("确定退出当前拼字房间吗？"), [manager] {
        if (manager)
            manager->exitRoom();
    });
}

void PinZiHomeController::kickUser(const RoomUser& member)
{
    if (!inRoom())
        return;
    // The member is copied into the callback for the same reason as the room in joinRoom: the user
    // list can change before the question is answered.
    QPointer<SocketManager> manager(_manager);
    RvDialog::showConfirmDialog(QStringLiteral("确定将 ") + member.nickname + QStringLiteral(" 踢出房间吗？"),
                                [manager, member] {
                                    if (manager)
                                        manager->kickUser(member);
                                });
}

void PinZiHomeController::prepare()
{
    if (_manager)
        _manager->prepare();
}

void PinZiHomeController::startGame()
{
    if (_manager)
        _manager->startGame();
}

void PinZiHomeController::shareRoom()
{
    if (!inRoom())
        return;
    const Room& room = *_manager->currentRoom();
    // hasPassword is passed next to the text because value_or turns a password that is not there
    // into an empty string.
    Tools::copyString(PinZiTexts::invitation(AccountUtils::getUsername(), room.roomName, room.hasPassword,
                                             room.password.value_or(QString())));
    RvToast::showNormal(QStringLiteral("房间信息已复制到剪贴板"));
}

void PinZiHomeController::mention(const QString& nickname)
{
    // The mention goes in front of what is already typed: "hi" becomes "@A hi", and a second
    // mention makes it "@B @A hi".
    TextFiledUtil::setValue(_chatInput, QStringLiteral("@") + nickname + QStringLiteral(" ") + _chatInput->text());
    Q_EMIT chatFocusRequested();
}

PinZiRoomSnapshot PinZiHomeController::roomSnapshot(const QDateTime& now) const
{
    PinZiRoomSnapshot snapshot;
    // Outside a room the result is a default snapshot in which even now is not set, so callers
    // test inRoom first.
    if (!inRoom())
        return snapshot;
    // Gathers the manager's data in a single call, so that the view draws from one consistent
    // copy; the user's id comes from the account instead.
    snapshot.room = *_manager->currentRoom();
    snapshot.leaderboard = _manager->leaderboard();
    snapshot.endReason = _manager->endReason();
    snapshot.chat = _manager->chatMessages();
    snapshot.selfOwner = _manager->isSelfOwner();
    snapshot.selfPrepared = _manager->isSelfPrepared();
    snapshot.selfUserId = AccountUtils::getUserId();
    snapshot.now = now;
    return snapshot;
}
