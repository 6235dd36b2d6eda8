/*
 * Keeps the state of the writing rooms from two sources: events on a socket and a room list
 * fetched over HTTP. Room events mainly act as triggers for refreshData(), whose answer
 * applyRefresh() stores as the room list and the current room before it asks the socket for the
 * chat history. Ranking, chat and elapsed time are taken straight from event payloads. Requests
 * such as joinRoom() only send an event, and their effect on the room shows up through later
 * events and refreshes. A socket has to exist first, through initSocket() or updateUserId(), or
 * events are dropped.
 */
#include "app/pages/com_service/pin_zi/socket_manager.h"

#include "platform/http/http_client.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QTimer>
#include <algorithm>

// The threshold is warning, so the qCInfo lines below stay silent until a logging rule turns the
// category on.
Q_LOGGING_CATEGORY(lcPinZi, "pennova.pinzi", QtWarningMsg)

namespace socket_manager {

// The room list is small (at most a few hundred rooms of at most 50 members); more is no answer
// of the server's.
constexpr qint64 kMaxListBytes = qint64(4) * 1024 * 1024;

// A server's text for a toast: a toast is read at a glance, so a runaway text is cut.
QString toastText(const QString& text)
{
    // The ellipsis is added to the 200 units kept, so a cut text is 201 long.
    constexpr qsizetype kMaxToast = 200;
    return text.size() <= kMaxToast ? text : text.left(kMaxToast) + QStringLiteral("…");
}

std::optional<QJsonObject> objectOf(const QJsonValue& payload)
{
    // An array, a string, null or a missing payload all give nullopt, which lets handlers drop a
    // malformed event with one check.
    if (!payload.isObject())
        return std::nullopt;
    return payload.toObject();
}

QString kindName(platform::http::HttpError::Kind kind)
{
    using Kind = platform::http::HttpError::Kind;
    // The switch has no default, so a compiler can warn when a new kind is added; the return after
    // it covers values outside the enum.
    switch (kind) {
    case Kind::Cancelled: return QStringLiteral("cancelled");
    case Kind::ConnectTimeout: return QStringLiteral("connect timeout");
    case Kind::ReceiveTimeout: return QStringLiteral("receive timeout");
    case Kind::BadStatus: return QStringLiteral("bad status");
    case Kind::Transport: return QStringLiteral("transport");
    case Kind::File: return QStringLiteral("file");
    case Kind::Rejected: return QStringLiteral("rejected");
    }
    return QStringLiteral("unknown");
}

} // namespace socket_manager

QUrl SocketManager::defaultServerAddress()
{
    return QUrl(QStringLiteral("https://pinzi.pennova.app:5004"));
}

SocketManager::SocketManager(Options options, QObject* parent)
    : QObject(parent), _options(std::move(options)), _http(std::make_unique<platform::http::Client>())
{
    // A plain client of its own: none of the application server's parameters, headers or
    // time-outs; every status comes back so that it can be logged.
    _http->options().acceptAnyStatus = true;
}

SocketManager::~SocketManager()
{
    // The socket is a child object, which the base class would delete only after this class's
    // members are gone. Disposing it here cuts its signals while isConnected and the lists still
    // exist.
    disposeSocket();
}

QString SocketManager::accountUserId() const
{
    // The callback is asked on each call, so the answer follows the account at that moment; an
    // unset callback counts as an empty id.
    return _options.identity.userId ? _options.identity.userId() : QString();
}

QString SocketManager::accountNickname() const
{
    return _options.identity.nickname ? _options.identity.nickname() : QString();
}

QString SocketManager::accountAvatar() const
{
    return _options.identity.avatar ? _options.identity.avatar() : QString();
}

QString SocketManager::userId() const
{
    // The id stored by updateUserId() wins over the account's present one, so requests inside a
    // room keep one identity until that method runs again. Before its first run the account is
    // asked directly.
    if (_keptUserId)
        return *_keptUserId;
    return accountUserId();
}

bool SocketManager::isSelfOwner() const
{
    // Compares with the account's present id, not the kept one that userId() may return.
    return _currentRoom && _currentRoom->owner.userId == accountUserId();
}

bool SocketManager::isSelfPrepared() const
{
    if (!_currentRoom)
        return false;
    // The owner counts as prepared whatever the ready field says; other members need ready to be
    // exactly 1, and an author not found in the list is not prepared.
    if (isSelfOwner())
        return true;
    const QString self = userId();
    const auto member = std::find_if(_currentRoom->users.cbegin(), _currentRoom->users.cend(),
                                     [&](const RoomUser& user) { return user.userId == self; });
    return member != _currentRoom->users.cend() && member->ready == 1;
}

void SocketManager::setAutoConnect(bool inRoom)
{
    // Every room refresh reports whether the author is in a room; storing it rewrites the whole
    // preferences file, so only a change is written.
    if (_autoConnectStored == inRoom)
        return;
    // Remembered before the callback runs, so a callback that leads back here with the same value
    // stops at the check above.
    _autoConnectStored = inRoom;
    if (_options.setAutoConnect)
        _options.setAutoConnect(inRoom);
}

void SocketManager::removeWatcher()
{
    // Debug builds stop on a removal without a matching watcher. Release builds hold the count at
    // 0, since a count of -1 would swallow the next watcher added.
    Q_ASSERT(_watchers > 0);
    _watchers = std::max(0, _watchers - 1);
}

// ---- Connection ----------------------------------------------------------------------------------

void SocketManager::initSocket()
{
    qCInfo(lcPinZi) << "initSocket";
    // A socket that is connected or on its way keeps its handlers; one that gave up or was
    // closed is replaced.
    if (_socket && (_socket->isConnected() || _socket->state() == platform::socketio::Client::State::Connecting))
        return;
    disposeSocket();
    _socket = new platform::socketio::Client(_options.serverAddress, _options.socket, this);
    // Handlers are attached before open(), so that no early signal or event can arrive unheard.
    registerHandlers();
    _socket->open();
}

void SocketManager::disposeSocket()
{
    if (!_socket)
        return;
    // The member is cleared first, so anything reached from the calls below already sees no
    // socket, and a nested disposeSocket() returns at once.
    platform::socketio::Client* socket = std::exchange(_socket, nullptr);
    // Cutting the signals before dispose() keeps a closing socket from reaching the handlers of
    // this object. That is why isConnected is set to false by hand at the end.
    socket->disconnect(this);
    socket->dispose();
    // It may be the one whose signal is being handled right now.
    socket->deleteLater();
    isConnected.set(false);
}

void SocketManager::updateUserId()
{
    const QString id = accountUserId();
    // An unchanged id leaves the running connection alone. Going from "7" to "9" closes the old
    // socket and opens a new one; going from "7" to an empty id only closes it. The first call
    // always passes this check, because no id has been kept yet.
    if (_keptUserId == id)
        return;
    _keptUserId = id;
    disposeSocket();
    // Signed out: nobody to connect for until somebody signs in.
    if (!id.isEmpty())
        initSocket();
}

void SocketManager::emitEvent(const QString& event, const QJsonObject& payload)
{
    // Without a socket the event is dropped silently, with no queue here and no report to the
    // caller. Callers that must know check the connection themselves, as createRoom() does.
    if (_socket)
        _socket->emitEvent(event, payload);
}

// ---- Handlers ------------------------------------------------------------------------------------

bool SocketManager::refreshesWhileWatched(const QString& event)
{
    // Logs the event and reports whether a watcher is present; the refresh itself is left to the
    // caller, which may ignore the result.
    qCInfo(lcPinZi).noquote() << "event" << event;
    return isWatched();
}

void SocketManager::registerHandlers()
{
    using platform::socketio::Client;
    Client* socket = _socket;
    // Each connection asks for a rejoin, but auto_rejoin is sent only once a refresh has shown
    // that the author is still in a room.
    connect(socket, &Client::connected, this, [this] {
        qCInfo(lcPinZi) << "✅ Connected";
        isConnected.set(true);
        refreshData(true);
    });
    connect(socket, &Client::connectError, this, [this](const QString& error) {
        qCInfo(lcPinZi).noquote() << "❌ Connect error:" << error;
        isConnected.set(false);
    });
    connect(socket, &Client::engineError, this, [this](const QString& error) {
        qCInfo(lcPinZi).noquote() << "❌ General error:" << error;
        isConnected.set(false);
    });
    connect(socket, &Client::disconnected, this, [this](const QString& reason) {
        qCInfo(lcPinZi).noquote() << "🔌 Disconnected:" << reason;
        isConnected.set(false);
    });

    socket->on(QStringLiteral("error"), [this](const QJsonValue& payload) {
        qCInfo(lcPinZi) << "event error";
        const auto json = socket_manager::objectOf(payload);
        if (!json)
            return;
        // Two layers are checked: whether the field could be read, and whether it holds a text. An
        // empty text raises no toast either.
        const auto message = StrictJsonReader(*json).optionalText("message");
        if (message && message.value() && !message.value()->isEmpty())
            Q_EMIT toastRequested(socket_manager::toastText(**message));
    });
    // These events refresh only while somebody watches, so a closed room view costs no requests.
    // The lambdas keep the char pointer beyond the loop, which works because string literals live
    // as long as the program.
    for (const char* event : {"room_created", "room_list_updated", "user_joined", "user_left", "user_kicked",
                              "user_ready_changed"}) {
        socket->on(QString::fromLatin1(event), [this, event](const QJsonValue&) {
            if (refreshesWhileWatched(QString::fromLatin1(event)))
                refreshData();
        });
    }
    // Here the refresh runs with or without watchers; refreshesWhileWatched() is called just for
    // its log line and its result is dropped.
    for (const char* event : {"leave_success", "user_reconnected", "user_status_changed"}) {
        socket->on(QString::fromLatin1(event), [this, event](const QJsonValue&) {
            refreshesWhileWatched(QString::fromLatin1(event));
            refreshData();
        });
    }
    // These two events are logged and change no state.
    for (const char* event : {"owner_changed", "room_shared"}) {
        socket->on(QString::fromLatin1(event),
                   [event](const QJsonValue&) { qCInfo(lcPinZi).noquote() << "event" << event; });
    }
    socket->on(QStringLiteral("leaderboard_update"), [this](const QJsonValue& payload) {
        qCInfo(lcPinZi) << "event leaderboard_update";
        const auto json = socket_manager::objectOf(payload);
        if (!json)
            return;
        // The rows are read into a local first, so an unreadable list leaves the last ranking on
        // show.
        auto rows = StrictJsonReader(*json).list<LeaderboardUser>("leaderboard");
        if (!rows)
            return;
        _leaderboard = std::move(rows).value();
        Q_EMIT roomChanged();
    });
    socket->on(QStringLiteral("game_started"), [this](const QJsonValue&) {
        qCInfo(lcPinZi) << "event game_started";
        Q_EMIT toastRequested(kGameStarted);
        // The new race never shows the last race's rows, even before the refresh is back.
        _leaderboard.clear();
        Q_EMIT roomChanged();
        refreshData();
    });
    socket->on(QStringLiteral("time_update"), [this](const QJsonValue& payload) {
        const auto json = socket_manager::objectOf(payload);
        if (!json)
            return;
        const auto seconds = StrictJsonReader(*json).integer("elapsed_time");
        if (!seconds)
            return;
        // Clamped before narrowing to int: -5 becomes 0, and a value beyond the int range becomes
        // the largest int instead of wrapping round.
        elapsedSeconds.set(int(std::clamp<qint64>(*seconds, 0, std::numeric_limits<int>::max())));
    });
    socket->on(QStringLiteral("game_ended"), [this](const QJsonValue& payload) {
        qCInfo(lcPinZi) << "event game_ended";
        // The race is over whatever else the event carries: a reason that cannot be read counts as
        // none, so the room never keeps showing a race that has ended.
        std::optional<QString> reason;
        if (const auto json = socket_manager::objectOf(payload)) {
            if (auto read = StrictJsonReader(*json).optionalText("reason"))
                reason = std::move(read).value();
        }
        // Stored before the toast and the refresh, so listeners already find the new reason. The
        // ranking is not cleared here, so the final rows stay until the next update or the next
        // game_started.
        _endReason = std::move(reason);
        Q_EMIT toastRequested(kGameEnded);
        refreshData();
    });
    socket->on(QStringLiteral("new_message"), [this](const QJsonValue& payload) {
        qCInfo(lcPinZi) << "event new_message";
        const auto json = socket_manager::objectOf(payload);
        if (!json)
            return;
        auto message = ChatMessage::fromJson(*json);
        if (!message)
            return;
        // The list runs newest first, so a new message goes to the front; messages_history keeps
        // the same order.
        _chatMessages.prepend(std::move(message).value());
        Q_EMIT chatChanged();
    });
    socket->on(QStringLiteral("messages_history"), [this](const QJsonValue& payload) {
        qCInfo(lcPinZi) << "event messages_history";
        const auto json = socket_manager::objectOf(payload);
        if (!json)
            return;
        auto messages = StrictJsonReader(*json).list<ChatMessage>("messages");
        if (!messages)
            return;
        // The server's oldest-first list becomes newest first.
        QList<ChatMessage> newestFirst = std::move(messages).value();
        // A history of a, b, c becomes c, b, a and then replaces the whole list, so messages
        // already received are not doubled by a repeated history request.
        std::reverse(newestFirst.begin(), newestFirst.end());
        _chatMessages = std::move(newestFirst);
        Q_EMIT chatChanged();
    });
    // Only the preference changes here; the current room stays until a later refresh replaces it.
    socket->on(QStringLiteral("room_deleted"), [this](const QJsonValue&) {
        qCInfo(lcPinZi) << "event room_deleted";
        setAutoConnect(false);
    });
    socket->on(QStringLiteral("room_timeout"), [this](const QJsonValue& payload) {
        qCInfo(lcPinZi) << "event room_timeout";
        const auto json = socket_manager::objectOf(payload);
        // A payload that is no object is read as an empty object instead of ending the handler at
        // once.
        const auto message = StrictJsonReader(json.value_or(QJsonObject())).optionalText("message");
        if (!message)
            return;
        if (message.value() && !message.value()->isEmpty())
            Q_EMIT toastRequested(socket_manager::toastText(**message));
        // The timer is tied to this object, so it does not fire once the manager is destroyed.
        QTimer::singleShot(_options.refreshAfterTimeout, this, [this] { refreshData(); });
    });
    socket->on(QStringLiteral("room_users_update"), [this](const QJsonValue&) {
        // The request to cancel a search goes out only while watched and before the refresh
        // starts; the refresh follows in either case.
        if (refreshesWhileWatched(QStringLiteral("room_users_update")))
            Q_EMIT searchCancelRequested();
        refreshData();
    });
}

// ---- The room list -------------------------------------------------------------------------------

void SocketManager::fetchRooms(const QString& searchText, QObject* context,
                               std::function<void(std::optional<RoomsResponse>)> done)
{
    QUrl url = _options.serverAddress;
    QString path = url.path();
    // Trailing slashes are removed so the joined path has no double one: "/base//" gives
    // "/base/api/rooms", and an empty path gives "/api/rooms".
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QStringLiteral("/api/rooms"));
    platform::http::Request request;
    request.path = url.toString();
    request.query = {{QStringLiteral("user_id"), accountUserId()}, {QStringLiteral("search"), searchText}};
    request.maxBodyBytes = socket_manager::kMaxListBytes;
    // Every branch of this callback calls done exactly once, with nullopt for each kind of
    // failure, so the caller can count pending requests by its calls.
    _http->send(std::move(request), context, [done = std::move(done)](const platform::http::Outcome& outcome) {
        if (!outcome.ok()) {
            qCInfo(lcPinZi).noquote() << "发生异常：" << socket_manager::kindName(outcome.error.kind);
            done(std::nullopt);
            return;
        }
        // The client accepts any status, so a 404 or 500 arrives as a successful outcome and has
        // to be sorted out here.
        if (outcome.response->status != 200) {
            qCInfo(lcPinZi).noquote() << "请求失败：" << outcome.response->status;
            done(std::nullopt);
            return;
        }
        QJsonParseError parseError{};
        const QJsonDocument document = QJsonDocument::fromJson(outcome.response->body, &parseError);
        // A parse error leaves a null document, so this one test catches broken JSON as well as a
        // top-level array.
        if (!document.isObject()) {
            qCInfo(lcPinZi).noquote() << "发生异常：" << "the answer is no JSON object";
            done(std::nullopt);
            return;
        }
        auto response = RoomsResponse::fromJson(document.object());
        if (!response) {
            qCInfo(lcPinZi).noquote() << "发生异常：" << response.error();
            done(std::nullopt);
            return;
        }
        done(std::move(response).value());
    });
}

void SocketManager::refreshData(bool needRejoin, const QString& searchText)
{
    // Each refresh takes the next number. With 4 and 5 under way, 5 is applied when it arrives and
    // 4 is dropped, even if 4 comes last, so an old search or room state cannot overwrite a newer
    // one.
    const quint64 issued = ++_refreshIssued;
    ++_refreshesPending;
    // A rejoin asked for stays due until a refresh that counts has answered, even when a newer
    // refresh overtakes the one that asked.
    _rejoinDue = _rejoinDue || needRejoin;
    fetchRooms(searchText, this, [this, issued](std::optional<RoomsResponse> answer) {
        // Counted down before the check for overtaken answers, since those have ended too;
        // otherwise the pending count would never return to 0.
        --_refreshesPending;
        // A newer refresh was asked for: its answer is the one that counts, whenever it comes.
        if (issued != _refreshIssued)
            return;
        applyRefresh(answer);
    });
}

void SocketManager::applyRefresh(const std::optional<RoomsResponse>& answer)
{
    // A failed request says nothing about the rooms: the last good state stays, and so does the
    // preference, so that a server that is down for a moment does not end the next start's
    // reconnection.
    if (answer) {
        _rooms = answer->rooms;
        _currentRoom = answer->currentUserRoom;
        setAutoConnect(_currentRoom.has_value());
        // The flag is used up by the first good answer, even one without a room. A failed answer
        // never gets here, so the rejoin stays due for the next refresh.
        const bool rejoin = std::exchange(_rejoinDue, false);
        if (_currentRoom) {
            if (rejoin && _socket) {
                emitEvent(QStringLiteral("auto_rejoin"), {{QStringLiteral("user_id"), accountUserId()},
                                                          {QStringLiteral("nickname"), accountNickname()},
                                                          {QStringLiteral("avatar"), accountAvatar()}});
            }
            // Sent after auto_rejoin, so the server gets the rejoin before the request for that
            // room's messages. Every good refresh with a current room fetches the history again.
            getMsgHistory();
        }
    }
    // Emitted after a failed answer too, so listeners learn that the refresh has ended although
    // the rooms are unchanged.
    Q_EMIT roomChanged();
}

void SocketManager::getMsgHistory()
{
    // The room check must come first because the payload reads the room's id; the answer comes
    // back as messages_history.
    if (!_currentRoom || !_socket)
        return;
    emitEvent(QStringLiteral("get_messages"), {{QStringLiteral("room_id"), _currentRoom->roomId},
                                               {QStringLiteral("user_id"), userId()},
                                               {QStringLiteral("limit"), kHistoryLimit}});
}

// ---- Requests ------------------------------------------------------------------------------------

void SocketManager::joinRoom(const Room& room, const QString& password)
{
    // Uses the account's present id, unlike the requests made inside a room, which use userId().
    // The password is added only for a room that has one.
    QJsonObject payload{{QStringLiteral("room_id"), room.roomId},
                        {QStringLiteral("user_id"), accountUserId()},
                        {QStringLiteral("nickname"), accountNickname()},
                        {QStringLiteral("avatar"), accountAvatar()},
                        {QStringLiteral("device_type"), kDeviceType}};
    if (room.hasPassword)
        payload.insert(QStringLiteral("password"), password);
    emitEvent(QStringLiteral("join"), payload);
    // The preference is set without waiting for the server; the next good refresh corrects it if
    // the author did not get in.
    setAutoConnect(true);
}

platform::Status SocketManager::createRoom(const CreateRoomRequest& request)
{
    // A missing connection is reported to the caller here, while the other requests return
    // nothing. Success means that the event was handed to the socket, not that the room exists.
    if (!_socket || !_socket->isConnected())
        return platform::Status::failure(kNotConnected);
    // An empty password is sent as JSON null and not as an empty string, and is_public is always
    // true.
    emitEvent(QStringLiteral("create_room"),
              {{QStringLiteral("user_id"), accountUserId()},
               {QStringLiteral("nickname"), accountNickname()},
               {QStringLiteral("avatar"), accountAvatar()},
               {QStringLiteral("type"), request.type},
               {QStringLiteral("goal"), request.goal},
               {QStringLiteral("room_name"), request.roomName},
               {QStringLiteral("max_users"), request.maxUsers},
               {QStringLiteral("is_public"), true},
               {QStringLiteral("password"), request.password.isEmpty() ? QJsonValue() : QJsonValue(request.password)},
               {QStringLiteral("device_type"), kDeviceType},
               {QStringLiteral("motivation"), request.motivation}});
    setAutoConnect(true);
    return platform::Status::success();
}

void SocketManager::exitRoom()
{
    if (!_currentRoom)
        return;
    // The current room is not cleared here; it stays until a refresh, such as the one
    // leave_success starts, brings an answer without it. The preference is dropped even when there
    // is no socket to carry the event.
    emitEvent(QStringLiteral("leave"),
              {{QStringLiteral("room_id"), _currentRoom->roomId}, {QStringLiteral("user_id"), userId()}});
    setAutoConnect(false);
}

void SocketManager::prepare()
{
    if (!_currentRoom || !_socket)
        return;
    // The author's own ready mark does not change here, so isSelfPrepared() gives its old answer
    // until a refresh brings the new member list.
    emitEvent(QStringLiteral("ready"),
              {{QStringLiteral("room_id"), _currentRoom->roomId}, {QStringLiteral("user_id"), userId()}});
}

void SocketManager::startGame()
{
    if (!_currentRoom || !_socket)
        return;
    // No local state changes on sending; the ranking is cleared and the room refreshed when
    // game_started comes back.
    emitEvent(QStringLiteral("start_game"),
              {{QStringLiteral("room_id"), _currentRoom->roomId}, {QStringLiteral("user_id"), userId()}});
}

void SocketManager::kickUser(const RoomUser& member)
{
    if (!_currentRoom)
        return;
    // The payload carries two ids: user_id is the one who asks, target_user_id the member to be
    // removed. Swapping them would name the wrong person.
    emitEvent(QStringLiteral("kick_user"), {{QStringLiteral("room_id"), _currentRoom->roomId},
                                            {QStringLiteral("user_id"), userId()},
                                            {QStringLiteral("target_user_id"), member.userId}});
}

void SocketManager::sendMsg(const QString& text)
{
    if (!_currentRoom || !_socket)
        return;
    // The text is not added to the chat list here; it appears when the server sends it back as
    // new_message or in a history.
    emitEvent(QStringLiteral("send_message"), {{QStringLiteral("room_id"), _currentRoom->roomId},
                                               {QStringLiteral("user_id"), userId()},
                                               {QStringLiteral("nickname"), accountNickname()},
                                               {QStringLiteral("avatar"), accountAvatar()},
                                               {QStringLiteral("message"), text}});
}

void SocketManager::sendCharQty(qint64 count)
{
    // Called on every counted edit: outside a running race two checks and nothing else.
    if (!_currentRoom || !_currentRoom->gameStarted || !_socket)
        return;
    // The count is passed on as given, with no summing or limit on this side.
    emitEvent(QStringLiteral("type"), {{QStringLiteral("room_id"), _currentRoom->roomId},
                                       {QStringLiteral("user_id"), userId()},
                                       {QStringLiteral("count"), count},
                                       {QStringLiteral("device_type"), kDeviceType}});
}
