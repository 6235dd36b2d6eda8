#pragma once
// The program's one client of the writing-room server: it owns the Socket.IO connection, keeps the
// room state the server last reported (room list, the room the user is in, chat, live ranking,
// elapsed time, why the last race ended) and sends every user action as an event. The room list
// comes from the server's REST request GET "/api/rooms" on a plain HTTP client of its own.
//
// It knows no screen. Pages watch `isConnected` and `elapsedSeconds` and follow its signals:
// roomChanged (the room list, the current room or the ranking changed: rebuild), chatChanged (the
// chat list changed), searchCancelRequested (the members of the room changed: leave search mode)
// and toastRequested (a short text for the user: the program shows it as a toast). Dialogs
// (password, confirmations) are the page's; the operations here send at once.
//
// A page that shows the rooms holds a watcher (addWatcher in onInit, removeWatcher in onClose):
// several server events refresh only while somebody watches.
//
// The server's own rules (who may start, kicks, idle rooms) are the server's: the client sends
// requests and shows what the server answers. An event whose payload lacks a key or holds a value
// of another kind changes nothing. Handlers log event names only, never payloads; failed list
// requests log the status or the kind of failure, never a body. Peer texts are kept as they came;
// showing them as plain text is the page's part.
//
// Nothing proves the user to the server: the account has no token, so the user id travels inside
// each event, as the server expects.
#include "app/pages/com_service/pin_zi/entity/chat_message.h"
#include "app/pages/com_service/pin_zi/entity/leaderboard_user.h"
#include "app/pages/com_service/pin_zi/entity/rooms_response.h"
#include "app/pages/home/home_neighbours.h"
#include "platform/core/result.h"
#include "platform/socketio/client.h"
#include "platform/state/rx.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace platform::http {
class Client;
}
struct AppContext;

// What a new room asks for; the create dialog has checked the values.
struct CreateRoomRequest {
    QString type = QStringLiteral("count"); // "count" or "time"
    qint64 goal = 0;                         // characters, or minutes in time mode
    QString roomName;
    qint64 maxUsers = 0;
    QString password;                        // empty: none (sent as null)
    QString motivation;
};

class SocketManager : public QObject, public WritingRoomConnection {
    Q_OBJECT
public:
    // Who the user is, as the account says now (read at every use).
    struct Identity {
        std::function<QString()> userId;   // the signed-in user's id, empty when signed out
        std::function<QString()> nickname;
        std::function<QString()> avatar;   // an image address
    };
    struct Options {
        QUrl serverAddress = defaultServerAddress();
        Identity identity;
        // Stores the preference "auto_connect_pin_zi": the user is taken to be in a room, so the
        // next start connects at once.
        std::function<void(bool)> setAutoConnect;
        platform::socketio::ClientOptions socket;           // the standard reconnection by default
        std::chrono::milliseconds refreshAfterTimeout{500};  // after "room_timeout"
    };

    // Shown when a room is to be created without a connection.
    static inline const QString kNotConnected = QStringLiteral("拼字服务器未连接，请稍后再试");
    static inline const QString kGameStarted = QStringLiteral("拼字开始啦，加油~");
    static inline const QString kGameEnded = QStringLiteral("本轮拼字已结束，快去看看拼字结果吧～");
    static inline const QString kDeviceType = QStringLiteral("电脑");
    static constexpr int kHistoryLimit = 50;

    // Scheme, host and port of the server that serves both Socket.IO and the room list.
    static QUrl defaultServerAddress();
    // The program's: the shipped address, the account (AccountUtils) as identity and the
    // preferences store (RvSpUtil) for the preference.
    static Options programOptions();

    explicit SocketManager(Options options, QObject* parent = nullptr);
    ~SocketManager() override;

    // Makes the program's manager and installs it: as the context's socketManager and neighbours'
    // writing room, as the account's user-id follower, behind the program environment's live
    // count, and with its toasts shown on the window. It lives as long as the context.
    static std::shared_ptr<SocketManager> installInProgram(AppContext& context, Options options = programOptions());

    // ---- Connection --------------------------------------------------------------------------
    // Connects; nothing while connected (no second set of handlers). A socket that is not
    // connected is disposed and a new one made.
    void initSocket() override;
    bool hasSocket() const override { return _socket != nullptr; }
    // Disconnects and forgets the socket and its handlers.
    void disposeSocket() override;
    // Reconnects when the signed-in user id changed since the last call; an empty id disposes the
    // socket and stays unconnected until somebody signs in.
    void updateUserId();

    // ---- The room list -----------------------------------------------------------------------
    // Reloads the room list and the current room; rejoins when asked (auto_rejoin), asks for the
    // chat history, emits roomChanged when done. Of refreshes in flight the newest issued wins
    // (a rejoin asked by an older one is made by it); one that fails changes nothing.
    void refreshData(bool needRejoin = false, const QString& searchText = {});
    // The REST list for a search text; the callback gets the answer or none (a failure, logged),
    // later, and never after context is gone.
    void fetchRooms(const QString& searchText, QObject* context,
                    std::function<void(std::optional<RoomsResponse>)> done);
    // Emits get_messages for the current room.
    void getMsgHistory();
    // A room list request of refreshData has not come back yet.
    bool isRefreshing() const { return _refreshesPending > 0; }

    // ---- Requests (each needs a current room and a socket, except join and create) -------------
    // Emits join; the password goes with a room that has one. Sets the preference.
    void joinRoom(const Room& room, const QString& password = {});
    // Emits create_room and sets the preference; fails with kNotConnected (nothing sent or stored)
    // without a connection.
    platform::Status createRoom(const CreateRoomRequest& request);
    void exitRoom();                       // emits leave, clears the preference
    void prepare();                        // emits ready (the server toggles)
    void startGame();                      // emits start_game
    void kickUser(const RoomUser& member); // emits kick_user
    void sendMsg(const QString& text);     // emits send_message
    // The live count of one counted edit (negative for deletions), sent only while the current
    // room's race runs.
    void sendCharQty(qint64 count);

    // ---- Watchers ----------------------------------------------------------------------------
    void addWatcher() { ++_watchers; }
    void removeWatcher();
    bool isWatched() const { return _watchers > 0; }

    // ---- State -------------------------------------------------------------------------------
    platform::state::Rx<bool> isConnected{false};
    platform::state::Rx<int> elapsedSeconds{0};
    const QList<Room>& rooms() const { return _rooms; }
    const std::optional<Room>& currentRoom() const { return _currentRoom; }
    const QList<ChatMessage>& chatMessages() const { return _chatMessages; } // newest first
    const QList<LeaderboardUser>& leaderboard() const { return _leaderboard; }
    const std::optional<QString>& endReason() const { return _endReason; }
    // The id the events carry: the one the connection was last rebuilt for, else the account's.
    QString userId() const;
    bool isSelfOwner() const;
    bool isSelfPrepared() const;
    QUrl serverAddress() const { return _options.serverAddress; }

Q_SIGNALS:
    void roomChanged();
    void chatChanged();
    void searchCancelRequested();
    void toastRequested(const QString& text);

private:
    void registerHandlers();
    void emitEvent(const QString& event, const QJsonObject& payload);
    bool refreshesWhileWatched(const QString& event);
    void applyRefresh(const std::optional<RoomsResponse>& answer);
    QString accountUserId() const;
    QString accountNickname() const;
    QString accountAvatar() const;
    void setAutoConnect(bool inRoom);

    Options _options;
    platform::socketio::Client* _socket = nullptr;
    std::unique_ptr<platform::http::Client> _http;
    std::optional<QString> _keptUserId;
    QList<Room> _rooms;
    std::optional<Room> _currentRoom;
    QList<ChatMessage> _chatMessages;
    QList<LeaderboardUser> _leaderboard;
    std::optional<QString> _endReason;
    // What this manager last stored as "auto_connect_pin_zi"; none before its first store.
    std::optional<bool> _autoConnectStored;
    int _watchers = 0;
    quint64 _refreshIssued = 0;  // sequence of the newest refresh issued
    int _refreshesPending = 0;
    bool _rejoinDue = false;     // a refresh asked to rejoin and no refresh has answered since
};
