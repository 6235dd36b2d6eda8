// The writing-room client against our stand-in room server on 127.0.0.1: two clients, A (the
// owner) and B, through a whole race and its chat, refusals, a time race, leaving, a server
// restart, the connection following the account, and what the log keeps of it all.
#include "app/pages/com_service/pin_zi/socket_manager.h"

#include "support/wait_until.h"
#include "support/require_peer.h"
#include "support/writing_room_peer.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One user's client with what it showed and stored.
struct Member {
    // The manager reads this through a callback, so a test changes the account by assigning here
    // and then calling updateUserId().
    QString userId;
    QString nickname;
    std::unique_ptr<SocketManager> manager;
    QStringList toasts;
    // Every value given to setAutoConnect, oldest first, so back() is the preference as it now
    // stands.
    std::vector<bool> autoConnect;
    // Counts signals rather than messages, which lets a test wait for a history answer that leaves
    // the list as it was.
    int chatChanges = 0;

    // Splits the two sides of a member: `a->` asks the manager, while `a.` reads what the test
    // recorded from it.
    SocketManager* operator->() const { return manager.get(); }
    // The current room, or an empty one while there is none.
    Room room() const { return manager->currentRoom().value_or(Room{}); }
};

class SocketManagerPeerTest : public ::testing::Test {
protected:
    // The options are a parameter so that a derived fixture can run the same helpers against a
    // server with another clock.
    explicit SocketManagerPeerTest(WritingRoomPeer::Options options = {}) : peer(options) {}

    void SetUp() override
    {
        // The peer has to be up before the members are made, because makeMember reads its address.
        REQUIRE_PEER_STARTED(peer.start());
        makeMember(a, u"uA"_s, u"甲"_s);
        makeMember(b, u"uB"_s, u"乙"_s);
    }

    // The callbacks and signal handlers set here hold a reference to `member`, so it must stay at
    // the same address for as long as its manager lives. No connection is opened yet; that is left
    // to connect() or updateUserId().
    void makeMember(Member& member, const QString& id, const QString& nickname)
    {
        member.userId = id;
        member.nickname = nickname;
        SocketManager::Options options;
        options.serverAddress = peer.address();
        options.identity = {[&member] { return member.userId; }, [&member] { return member.nickname; },
                            [] { return u"https://a/x.png"_s; }};
        options.setAutoConnect = [&member](bool inRoom) { member.autoConnect.push_back(inRoom); };
        // Short delays keep the restart test quick: a client that lost its server tries again
        // within a fraction of a second.
        options.socket.reconnectionDelay = std::chrono::milliseconds(50);
        options.socket.reconnectionDelayMax = std::chrono::milliseconds(200);
        // The pause between a "room_timeout" event and the refresh that follows it.
        options.refreshAfterTimeout = std::chrono::milliseconds(20);
        member.manager = std::make_unique<SocketManager>(std::move(options));
        QObject::connect(member.manager.get(), &SocketManager::toastRequested,
                         [&member](const QString& text) { member.toasts.append(text); });
        QObject::connect(member.manager.get(), &SocketManager::chatChanged, [&member] { ++member.chatChanges; });
        // As while the room page is open.
        member.manager->addWatcher();
    }

    // Returns nothing because the ASSERT macros need a void function; the other helpers that
    // assert are void for the same reason.
    void connect(Member& member)
    {
        member->initSocket();
        ASSERT_TRUE(waitUntil([&] { return member->isConnected.value(); }));
        // Being connected is not enough: the connection starts a refresh, and its late answer
        // could otherwise arrive in the middle of the next step.
        ASSERT_TRUE(waitUntil([&] { return !member->isRefreshing(); }));
    }

    // A creates a count race with a goal and, when given, a password; B joins it.
    void roomOfTwo(qint64 goal = 20, const QString& password = {}, const QString& type = u"count"_s)
    {
        // Both are online before the room exists, so B can learn of it only from the server's
        // update, which the wait on B's list below relies on.
        connect(a);
        connect(b);
        CreateRoomRequest request;
        request.type = type;
        request.goal = goal;
        request.roomName = u"晨写"_s;
        request.maxUsers = 10;
        request.password = password;
        request.motivation = u"日更万字"_s;
        ASSERT_TRUE(a->createRoom(request).ok());
        ASSERT_TRUE(waitUntil([&] { return a->currentRoom().has_value(); }));
        ASSERT_TRUE(waitUntil([&] { return !b->rooms().isEmpty(); })) << "room_list_updated refreshes B's list";
        b->joinRoom(b->rooms().first(), password);
        // Waits for both views. B having the room does not mean that A has heard of it, and tests
        // go on to read A's member count and user list.
        ASSERT_TRUE(waitUntil([&] { return b->currentRoom().has_value() && a.room().currentUsers == 2; }));
    }

    // Needs the room of two from roomOfTwo(). It can be called again after a race has ended, with
    // B getting ready anew each time.
    void startRace()
    {
        b->prepare();
        // A's view must show B as ready before A starts, since a start is refused while a member
        // is not ready.
        ASSERT_TRUE(waitUntil([&] {
            return a.room().readyUsers == 1 && b->isSelfPrepared();
        }));
        a->startGame();
        ASSERT_TRUE(waitUntil([&] { return a.room().gameStarted && b.room().gameStarted; }));
    }

    // The events named `event` the stand-in got from a user.
    int received(const QString& event, const QString& userId)
    {
        const auto events = peer.received();
        // An EXPECT, as a function that returns a value cannot use ASSERT. If the record cannot be
        // read the test fails, and the count goes on from an empty list as 0.
        EXPECT_TRUE(events.ok());
        int count = 0;
        for (const QJsonValue& e : events.valueOr({}))
            count += e[u"event"_s] == event && e[u"user_id"_s] == userId;
        return count;
    }

    qint64 scoreOf(const Member& viewer, const QString& nickname) const
    {
        for (const LeaderboardUser& row : viewer->leaderboard())
            if (row.nickname == nickname)
                return row.score;
        // No row for that nickname, kept apart from a real score of 0.
        return -1;
    }

    // Declared before the members, so it is destroyed after them and the clients go while their
    // server is still there.
    WritingRoomPeer peer;
    Member a;
    Member b;
};

// Collects every message logged while it lives.
class LogCapture {
public:
    // The room's event trace is off in normal use; the capture turns it on to read what it keeps.
    LogCapture() : _previous(qInstallMessageHandler(&LogCapture::handle))
    {
        current() = this;
        QLoggingCategory::setFilterRules(QStringLiteral("pennova.pinzi.info=true"));
    }
    // The old handler is put back before the pointer is cleared, so messages are no longer routed
    // here once the capture is going away. The filter rules are global to the process and are
    // reset too, or later tests would run with the trace on.
    ~LogCapture()
    {
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(_previous);
        current() = nullptr;
    }
    QString text() const { return _lines.join(u'\n'); }

private:
    // Qt's message handler is a plain function without a context argument, so it finds the live
    // capture through this static. Only one capture can be active at a time.
    static LogCapture*& current()
    {
        static LogCapture* capture = nullptr;
        return capture;
    }
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        // The handler is installed while `_previous` is initialised, before `_lines` exists and
        // before the constructor sets the pointer. The check drops messages that come in between.
        if (current())
            current()->_lines.append(message);
    }
    QtMessageHandler _previous;
    QStringList _lines;
};

} // namespace

TEST_F(SocketManagerPeerTest, APasswordRoomIsListedWithItsLockButWithoutItsPassword)
{
    roomOfTwo(20, u"123456"_s);
    ASSERT_TRUE(waitUntil([&] { return !b->rooms().isEmpty(); }));
    for (const Member* member : {&a, &b}) {
        const Room& listed = (*member)->rooms().first();
        EXPECT_TRUE(listed.hasPassword);
        EXPECT_FALSE(listed.password.has_value());
    }
    EXPECT_EQ(a->currentRoom()->password, u"123456"_s) << "the own room keeps it for the invitation";
    EXPECT_TRUE(a->isSelfOwner());
    EXPECT_FALSE(b->isSelfOwner());
    EXPECT_EQ(a.autoConnect.back(), true);
    EXPECT_EQ(b.autoConnect.back(), true);
}

TEST_F(SocketManagerPeerTest, AWrongPasswordShowsTheServersRefusalAndChangesNothing)
{
    connect(a);
    connect(b);
    CreateRoomRequest request;
    request.roomName = u"密室"_s;
    request.goal = 100;
    request.maxUsers = 3;
    request.password = u"123456"_s;
    ASSERT_TRUE(a->createRoom(request).ok());
    ASSERT_TRUE(waitUntil([&] { return !b->rooms().isEmpty(); }));
    b->joinRoom(b->rooms().first(), u"000000"_s);
    ASSERT_TRUE(waitUntil([&] { return !b.toasts.isEmpty(); }));
    EXPECT_EQ(b.toasts, QStringList{u"房间密码错误"_s});
    // Asks the server afresh, so the missing room below is the server's answer and not merely a
    // view that was never updated.
    b->refreshData();
    ASSERT_TRUE(waitUntil([&] { return !b->isRefreshing(); }));
    EXPECT_FALSE(b->currentRoom().has_value());

    // An empty entry is still sent, as an empty password.
    b->joinRoom(b->rooms().first(), {});
    ASSERT_TRUE(waitUntil([&] { return b.toasts.size() == 2; }));
    // The wrong password and the empty one: the client sent both and left the decision to the
    // server.
    EXPECT_EQ(received(u"join"_s, u"uB"_s), 2);
}

TEST_F(SocketManagerPeerTest, ARaceFromReadyToTheGoalWithChat)
{
    // Started before the room is made, so that creating and joining with the password both fall
    // within the captured log.
    LogCapture log;
    roomOfTwo(20, u"123456"_s);
    EXPECT_TRUE(a->isSelfPrepared()) << "the owner counts as ready";
    EXPECT_FALSE(b->isSelfPrepared());

    // Typing before the race is not reported.
    b->sendCharQty(5);
    startRace();
    // The race has started by now, several exchanges after the early call, so a report from it
    // would have been recorded already.
    EXPECT_EQ(received(u"type"_s, u"uB"_s), 0);
    EXPECT_TRUE(a.toasts.contains(SocketManager::kGameStarted));
    EXPECT_TRUE(b.toasts.contains(SocketManager::kGameStarted));

    // Each call reports a change, not a total, and deleted text counts as negative: 5 + 5 - 3 = 7.
    for (const qint64 count : {5, 5, -3})
        b->sendCharQty(count);
    ASSERT_TRUE(waitUntil([&] { return scoreOf(a, u"乙"_s) == 7; }));
    EXPECT_EQ(a->leaderboard().first().nickname, u"乙"_s) << "the server's order: highest first";

    b->sendMsg(u"<b>你好</b>"_s);
    ASSERT_TRUE(waitUntil([&] { return !a->chatMessages().isEmpty(); }));
    EXPECT_EQ(a->chatMessages().first().message, u"<b>你好</b>"_s) << "kept as sent; the page shows it as plain text";
    EXPECT_EQ(a->chatMessages().first().nickname, u"乙"_s);

    // The goal reached: the end reason and the final ranking stay until the next start.
    b->sendCharQty(13);
    ASSERT_TRUE(waitUntil([&] { return a->endReason().has_value() && a.room().status == u"ended"_s; }));
    EXPECT_EQ(*a->endReason(), u"乙 率先达成目标"_s);
    EXPECT_TRUE(a.toasts.contains(SocketManager::kGameEnded));
    EXPECT_EQ(a.room().statusName(), u"已结束"_s);
    EXPECT_EQ(scoreOf(a, u"乙"_s), 20);
    // B must have seen the end itself before it types again, because A's view says nothing about
    // what B's client still believes.
    ASSERT_TRUE(waitUntil([&] { return !b.room().gameStarted; }));
    const int typesBefore = received(u"type"_s, u"uB"_s);
    b->sendCharQty(4);
    // Also serves as a marker: it is sent after the typing, so once A shows it, a report sent
    // before it would have reached the server.
    b->sendMsg(u"赛后"_s);
    ASSERT_TRUE(waitUntil([&] { return a->chatMessages().size() == 2; }));
    EXPECT_EQ(received(u"type"_s, u"uB"_s), typesBefore) << "nothing sent once the race has ended";
    EXPECT_EQ(scoreOf(a, u"乙"_s), 20);

    // The next start empties the ranking before its refresh is back.
    QObject probe;
    bool started = false;
    std::optional<qsizetype> rowsAtStart;
    QObject::connect(a.manager.get(), &SocketManager::toastRequested, &probe, [&](const QString& text) {
        started = started || text == SocketManager::kGameStarted;
    });
    // Takes the row count once, at the first room change after the start toast. Reading the
    // leaderboard after startRace() would be too late to tell emptying at the start from a refresh
    // that brought an empty list.
    QObject::connect(a.manager.get(), &SocketManager::roomChanged, &probe, [&] {
        if (started && !rowsAtStart)
            rowsAtStart = a->leaderboard().size();
    });
    a.toasts.clear();
    startRace();
    ASSERT_TRUE(rowsAtStart.has_value());
    EXPECT_EQ(*rowsAtStart, 0);

    EXPECT_FALSE(log.text().contains(u"123456"_s)) << log.text().toStdString();
    EXPECT_FALSE(log.text().contains(u"你好"_s));
    EXPECT_FALSE(log.text().contains(u"赛后"_s));
    EXPECT_TRUE(log.text().contains(u"new_message"_s)) << "event names are logged";
}

TEST_F(SocketManagerPeerTest, TheChatHistoryComesNewestFirst)
{
    roomOfTwo();
    for (const QString& text : {u"A"_s, u"B"_s, u"C"_s})
        a->sendMsg(text);
    ASSERT_TRUE(waitUntil([&] { return b->chatMessages().size() == 3; }));
    b->getMsgHistory();
    // Read after the request on purpose: the answer can only come in while waitUntil lets events
    // run, so the next change counted is a later one.
    const int before = b.chatChanges;
    ASSERT_TRUE(waitUntil([&] { return b.chatChanges > before; }));
    QStringList texts;
    for (const ChatMessage& message : b->chatMessages())
        texts.append(message.message);
    EXPECT_EQ(texts, (QStringList{u"C"_s, u"B"_s, u"A"_s}));
    // A live message goes to the front of the fetched history, so both sources keep the same
    // newest-first order.
    a->sendMsg(u"D"_s);
    ASSERT_TRUE(waitUntil([&] { return b->chatMessages().size() == 4; }));
    EXPECT_EQ(b->chatMessages().first().message, u"D"_s);
}

TEST_F(SocketManagerPeerTest, OnlyTheOwnerStartsAndKicks)
{
    roomOfTwo();
    b->startGame();
    ASSERT_TRUE(waitUntil([&] { return b.toasts.contains(u"只有房主可以开始拼字"_s); }));
    // The owner is refused as well at this point, for another reason: B has not called prepare()
    // yet.
    a->startGame();
    ASSERT_TRUE(waitUntil([&] { return a.toasts.contains(u"还有成员没有准备"_s); }));

    RoomUser owner;
    owner.userId = u"uA"_s;
    b->kickUser(owner);
    ASSERT_TRUE(waitUntil([&] { return b.toasts.contains(u"只有房主可以踢人"_s); }));

    // room() returns a temporary, so the list is copied first; both iterators then belong to one
    // list that stays alive.
    const QList<RoomUser> users = a.room().users;
    const auto found = std::find_if(users.cbegin(), users.cend(), [](const RoomUser& user) { return user.userId == u"uB"_s; });
    ASSERT_NE(found, users.cend());
    const RoomUser member = *found;
    a->kickUser(member);
    // Waits for both sides: B has lost the room and A counts one member, so the kick is complete
    // before B tries to come back.
    ASSERT_TRUE(waitUntil([&] { return !b->currentRoom().has_value() && a.room().currentUsers == 1; }));
    b->joinRoom(b->rooms().first());
    ASSERT_TRUE(waitUntil([&] { return b.toasts.contains(u"你已被移出该房间，不能再加入"_s); }));
}

TEST_F(SocketManagerPeerTest, LeavingClearsTheRoomAndThePreference)
{
    roomOfTwo();
    b->exitRoom();
    // Checked without waiting, so the preference has to change within exitRoom() and not with the
    // server's answer.
    EXPECT_EQ(b.autoConnect.back(), false) << "cleared when the leave is sent";
    ASSERT_TRUE(waitUntil([&] { return !b->currentRoom().has_value(); })) << "leave_success refreshes";
    ASSERT_TRUE(waitUntil([&] { return a.room().currentUsers == 1; })) << "user_left refreshes the others";

    // The last one out dissolves the room: room_deleted clears the preference.
    a.autoConnect.clear();
    a->exitRoom();
    ASSERT_TRUE(waitUntil([&] { return !a->currentRoom().has_value(); }));
    EXPECT_EQ(a.autoConnect.back(), false);
}

TEST_F(SocketManagerPeerTest, InitSocketWhileConnectedKeepsOneSetOfHandlers)
{
    roomOfTwo();
    a->initSocket();
    a->initSocket();
    EXPECT_TRUE(a->isConnected.value());
    b->sendMsg(u"一次"_s);
    b->sendMsg(u"两次"_s);
    // At least two, not exactly two: with doubled handlers the extra copies must reach the
    // comparison below instead of being missed or stalling the wait.
    ASSERT_TRUE(waitUntil([&] { return a->chatMessages().size() >= 2; }));
    // A time update as a marker: events come in order, so every copy of the messages is in.
    ASSERT_TRUE(peer.emitToAll(u"time_update"_s, QJsonObject{{u"elapsed_time"_s, 1}}).ok());
    ASSERT_TRUE(waitUntil([&] { return a->elapsedSeconds.value() == 1; }));
    QStringList texts;
    for (const ChatMessage& message : a->chatMessages())
        texts.append(message.message);
    EXPECT_EQ(texts, (QStringList{u"两次"_s, u"一次"_s})) << "each event handled once";
}

TEST_F(SocketManagerPeerTest, ARestartedServerIsRejoinedOnReconnection)
{
    roomOfTwo();
    peer.stop();
    // The loss has to be seen first. Otherwise the wait for a connection after the restart could
    // pass at once on the old one.
    ASSERT_TRUE(waitUntil([&] { return !a->isConnected.value() && !b->isConnected.value(); }));
    ASSERT_TRUE(peer.start().ok());
    ASSERT_TRUE(waitUntil([&] { return a->isConnected.value() && b->isConnected.value(); }));
    // Exactly one rejoin from each client. Being connected again is not membership, so the chat
    // message below is sent only after both have asked.
    ASSERT_TRUE(waitUntil([&] { return received(u"auto_rejoin"_s, u"uA"_s) == 1 && received(u"auto_rejoin"_s, u"uB"_s) == 1; }));
    // Rejoined: the room's events reach the clients again.
    b->sendMsg(u"回来了"_s);
    ASSERT_TRUE(waitUntil([&] { return !a->chatMessages().isEmpty() && a->chatMessages().first().message == u"回来了"_s; }));
}

TEST_F(SocketManagerPeerTest, aRejoinAskedByAnOvertakenRefreshIsStillSent)
{
    roomOfTwo();
    // Drops the socket but keeps the manager, so the later initSocket() is a fresh connection by a
    // client whose user is still in a room.
    a->disposeSocket();
    // As the room page does when the connection comes back: a refresh of its own right after the
    // one that "connect" starts to rejoin, which makes that one's answer stale.
    QObject probe;
    a->isConnected.watch(&probe, [&] {
        // The zero delay puts this refresh behind the handlers now running for the connection, so
        // the one they start comes first and is overtaken.
        if (a->isConnected.value())
            QTimer::singleShot(0, &probe, [&] { a->refreshData(); });
    });
    a->initSocket();
    ASSERT_TRUE(waitUntil([&] { return a->isConnected.value() && !a->isRefreshing(); }));
    ASSERT_TRUE(waitUntil([&] { return received(u"auto_rejoin"_s, u"uA"_s) == 1; }));
}

TEST_F(SocketManagerPeerTest, AnotherAccountReconnectsAndRejoinsItsOwnRoom)
{
    roomOfTwo();
    // A third client, signed in as nobody in a room, then as B.
    Member c;
    makeMember(c, u"uC"_s, u"丙"_s);
    // No initSocket() here: with an account set, updateUserId() opens the connection by itself.
    c->updateUserId();
    ASSERT_TRUE(waitUntil([&] { return c->isConnected.value() && !c->isRefreshing(); }));
    EXPECT_FALSE(c->currentRoom().has_value());
    // The baseline for the count of 1 below: B's own client joined in the ordinary way and never
    // asked to rejoin.
    EXPECT_EQ(received(u"auto_rejoin"_s, u"uB"_s), 0);

    c.userId = u"uB"_s;
    c->updateUserId();
    ASSERT_TRUE(waitUntil([&] { return received(u"auto_rejoin"_s, u"uB"_s) == 1; }));
    // Not waited for: by the time the rejoin is recorded, the client already knows which room the
    // new account is in.
    ASSERT_TRUE(c->currentRoom().has_value());
    EXPECT_EQ(c->userId(), u"uB"_s);

    // An empty id means signed out. The socket is gone when the call returns, which is why nothing
    // is waited for.
    c.userId.clear();
    c->updateUserId();
    EXPECT_FALSE(c->hasSocket());
    EXPECT_FALSE(c->isConnected.value());
}

TEST_F(SocketManagerPeerTest, ServerEventsWithoutTheirKeysChangeNothing)
{
    roomOfTwo();
    // Lets refreshes left over from the join settle, so that a late answer cannot alter the state
    // noted below.
    a->refreshData();
    ASSERT_TRUE(waitUntil([&] { return !a->isRefreshing(); }));
    const QJsonObject row{{u"user_id"_s, u"uB"_s}, {u"score"_s, 3}, {u"nickname"_s, u"乙"_s}, {u"is_owner"_s, 0}};
    // Gives the ranking, chat and clock known contents first, so that clearing them on a bad event
    // would show up as a change.
    ASSERT_TRUE(peer.emitToAll(u"leaderboard_update"_s, QJsonObject{{u"leaderboard"_s, QJsonArray{row}}}).ok());
    ASSERT_TRUE(peer.emitToAll(u"new_message"_s, QJsonObject{{u"message"_s, u"起点"_s}}).ok());
    ASSERT_TRUE(peer.emitToAll(u"time_update"_s, QJsonObject{{u"elapsed_time"_s, 5}}).ok());
    ASSERT_TRUE(waitUntil([&] { return a->elapsedSeconds.value() == 5; }));
    const auto leaderboard = a->leaderboard();
    const auto chat = a->chatMessages();
    const auto reason = a->endReason();
    const int toasts = a.toasts.size();

    // Two kinds of bad payload: the expected key is missing, or a value has the wrong type, such
    // as the text "9" for a number of seconds or a bare string in place of an object. Some lists
    // are proper arrays with unusable entries inside.
    const struct {
        const char* event;
        QJsonValue payload;
    } rows[] = {
        {"leaderboard_update", QJsonObject{}},
        {"leaderboard_update", QJsonObject{{u"leaderboard"_s, QJsonArray{row, QJsonObject{{u"score"_s, 1}}}}}},
        {"leaderboard_update", u"rows"_s},
        {"time_update", QJsonObject{{u"elapsed_time"_s, u"9"_s}}},
        {"time_update", QJsonValue(QJsonValue::Undefined)},
        {"new_message", QJsonObject{{u"message"_s, 42}}},
        {"new_message", u"hi"_s},
        {"messages_history", QJsonObject{{u"messages"_s, u"none"_s}}},
        {"messages_history", QJsonObject{{u"messages"_s, QJsonArray{QJsonObject{}, 1}}}},
        {"error", QJsonObject{}},
        {"error", QJsonObject{{u"message"_s, 7}}},
        {"room_timeout", QJsonObject{{u"message"_s, false}}},
    };
    for (const auto& row : rows)
        ASSERT_TRUE(peer.emitToAll(QString::fromLatin1(row.event), row.payload).ok()) << row.event;
    // Events arrive in order: once this one is in, all the others were handled.
    ASSERT_TRUE(peer.emitToAll(u"time_update"_s, QJsonObject{{u"elapsed_time"_s, 6}}).ok());
    // 6 differs from the 5 set earlier, so the wait cannot pass before the marker itself has
    // arrived.
    ASSERT_TRUE(waitUntil([&] { return a->elapsedSeconds.value() == 6; }));
    EXPECT_EQ(a->leaderboard(), leaderboard);
    EXPECT_EQ(a->chatMessages(), chat);
    EXPECT_EQ(a->endReason(), reason);
    EXPECT_EQ(a.toasts.size(), toasts);
    EXPECT_TRUE(a->currentRoom().has_value());
}

// A "game_ended" whose reason was neither text nor null was dropped whole, and the room kept
// showing a race that had ended.
TEST_F(SocketManagerPeerTest, AGameEndedWithAnUnreadableReasonStillEndsTheRace)
{
    roomOfTwo();
    const struct {
        const char* what;
        QJsonValue payload;
    } rows[] = {
        {"a number for a reason", QJsonObject{{u"reason"_s, 3}}},
        {"no payload at all", QJsonValue(QJsonValue::Undefined)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Emptied for each row, so the second case needs a toast of its own and cannot pass on the
        // first one's.
        a.toasts.clear();
        // Set up before the event is sent, so the room change from the refresh cannot slip by
        // between the toast and the next wait.
        QSignalSpy refreshed(a.manager.get(), &SocketManager::roomChanged);
        ASSERT_TRUE(peer.emitToAll(u"game_ended"_s, row.payload).ok());
        ASSERT_TRUE(waitUntil([&] { return a.toasts.contains(SocketManager::kGameEnded); }));
        EXPECT_FALSE(a->endReason().has_value()) << "an unreadable reason counts as none";
        EXPECT_TRUE(waitUntil([&] { return refreshed.count() > 0; })) << "the room is asked for again";
    }
}

TEST_F(SocketManagerPeerTest, ServerNoticesAndTheRoomTimeout)
{
    roomOfTwo();
    // Joining left entries here; with the list empty, the first new one must come from the events
    // below.
    a.autoConnect.clear();
    ASSERT_TRUE(peer.emitToAll(u"error"_s, QJsonObject{{u"message"_s, u"<i>服务器维护</i>"_s}}).ok());
    ASSERT_TRUE(waitUntil([&] { return a.toasts.contains(u"<i>服务器维护</i>"_s); }));
    // A runaway text is cut for the toast.
    ASSERT_TRUE(peer.emitToAll(u"error"_s, QJsonObject{{u"message"_s, QString(100000, u'长')}}).ok());
    ASSERT_TRUE(waitUntil([&] { return a.toasts.size() == 2; }));
    // 100000 characters come down to the first 200 and an ellipsis, 201 in all. The markup in the
    // notice before it was passed on unchanged.
    EXPECT_EQ(a.toasts.last(), QString(200, u'长') + u"…"_s);

    // room_deleted clears only the preference; the room goes with the next refresh.
    ASSERT_TRUE(peer.emitToAll(u"room_deleted"_s, QJsonObject{}).ok());
    ASSERT_TRUE(waitUntil([&] { return !a.autoConnect.empty(); }));
    // Compares the whole list, so the preference was cleared once and the two error notices did
    // not touch it.
    EXPECT_EQ(a.autoConnect, std::vector<bool>{false});
    EXPECT_TRUE(a->currentRoom().has_value());

    // "room_users_update" is sent without a payload; its arrival alone makes the client ask for
    // the search to be cancelled.
    QSignalSpy cancel(a.manager.get(), &SocketManager::searchCancelRequested);
    ASSERT_TRUE(peer.emitToAll(u"room_users_update"_s).ok());
    ASSERT_TRUE(waitUntil([&] { return cancel.count() == 1; }));

    // A time-out toasts the server's text and refreshes a moment later.
    const int requestsBefore = received(u"get_messages"_s, u"uA"_s);
    ASSERT_TRUE(peer.emitToAll(u"room_timeout"_s, QJsonObject{{u"message"_s, u"房间超时已解散"_s}}).ok());
    ASSERT_TRUE(waitUntil([&] { return a.toasts.contains(u"房间超时已解散"_s); }));
    ASSERT_TRUE(waitUntil([&] { return received(u"get_messages"_s, u"uA"_s) > requestsBefore; }))
        << "the refresh found the room and asked for its history";
}

namespace {

class SocketManagerTimeRaceTest : public SocketManagerPeerTest {
protected:
    // A minute of 600 ms: a one-minute race ends within a second.
    SocketManagerTimeRaceTest() : SocketManagerPeerTest(WritingRoomPeer::Options{600}) {}
};

} // namespace

TEST_F(SocketManagerTimeRaceTest, AShortTimeRaceCountsTheSecondsAndEnds)
{
    // In a time race the goal is in minutes, so 1 is the one-minute race that the shortened clock
    // allows for.
    roomOfTwo(1, {}, u"time"_s);
    EXPECT_TRUE(a.room().isTimeMode());
    startRace();
    // Seen while the race may still be running: the seconds arrive as it goes on and not only with
    // its end.
    ASSERT_TRUE(waitUntil([&] { return a->elapsedSeconds.value() > 0; }));
    ASSERT_TRUE(waitUntil([&] { return a->endReason().has_value(); }));
    EXPECT_EQ(*a->endReason(), u"时间到，本轮拼字结束"_s);
    // These are race seconds, not real ones. A minute lasts 600 ms here, so each counted second
    // takes about 10 ms and the end comes at 60.
    EXPECT_GE(a->elapsedSeconds.value(), 60);
    // Waited for separately, because the end reason comes with the event while the status comes
    // with the room refresh after it.
    ASSERT_TRUE(waitUntil([&] { return a.room().status == u"ended"_s; }));
}
