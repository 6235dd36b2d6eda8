// The writing-room client without a room server: the room list request against a loopback fake
// (its query, answers that come back out of order, answers that fail), a room that cannot be
// created without a connection, and the connection following the signed-in user id.
#include "app/pages/com_service/pin_zi/socket_manager.h"

#include "pin_zi_json.h"
#include "support/http_fake.h"
#include "support/wait_until.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace pin_zi_json;

namespace {

// Drives a client whose surroundings are all held by the fixture: the server is a loopback fake,
// the identity is read from a member, and writes of the auto-connect choice land in a vector. A
// test queues answers or sets a handler, starts a refresh and waits for isRefreshing to fall
// before it looks at rooms, current room and writes. The connection tests need no answers: they
// look at what the client does at once when a socket is absent, unconnected or replaced.
class SocketManagerTest : public ::testing::Test {
protected:
    std::unique_ptr<SocketManager> makeManager(const QUrl& address)
    {
        SocketManager::Options options;
        options.serverAddress = address;
        // The id is read through the callback at the time of asking, so a test signs in or out by
        // assigning userId.
        options.identity = {[this] { return userId; }, [] { return u"甲"_s; }, [] { return u"https://a/a.png"_s; }};
        options.setAutoConnect = [this](bool inRoom) { autoConnectWrites.push_back(inRoom); };
        // A dead address must not keep the tests waiting on reconnection attempts.
        options.socket.reconnection = false;
        return std::make_unique<SocketManager>(std::move(options));
    }

    // Refreshes and waits until every refresh in flight has come back.
    void refreshAndWait(SocketManager& manager, const QString& search = {})
    {
        manager.refreshData(false, search);
        // A failed assertion here leaves only this helper; the calling test goes on and reports
        // its own failures too.
        ASSERT_TRUE(waitUntil([&] { return !manager.isRefreshing(); }));
    }

    QStringList roomIds(const SocketManager& manager) const
    {
        QStringList ids;
        for (const Room& room : manager.rooms())
            ids.append(room.roomId);
        return ids;
    }

    HttpFake fake;
    QString userId = u"u1"_s;
    // Every write in order, so a repeated write of the same value shows as an extra entry.
    std::vector<bool> autoConnectWrites;
};

} // namespace

TEST_F(SocketManagerTest, ARefreshTakesTheListAndTheUsersRoomAndRemembersWhetherThereIsOne)
{
    auto manager = makeManager(fake.baseUrl());
    QSignalSpy changed(manager.get(), &SocketManager::roomChanged);

    // The second argument is the user's own room. It is also in the list here, yet the client
    // keeps the two apart.
    fake.enqueue(FakeAnswer(200, listAnswer({room(u"r1"_s), room(u"r2"_s)}, room(u"r2"_s))));
    // The space, the & and the = would split or change the query if they were not escaped; the
    // fake must get back exactly this text.
    refreshAndWait(*manager, u"晨 写&a=b"_s);
    ASSERT_EQ(fake.requests().size(), 1);
    const FakeRequest& request = fake.requests().first();
    EXPECT_EQ(request.path, u"/api/rooms"_s);
    EXPECT_EQ(request.query.queryItemValue(u"user_id"_s, QUrl::FullyDecoded), u"u1"_s);
    EXPECT_EQ(request.query.queryItemValue(u"search"_s, QUrl::FullyDecoded), u"晨 写&a=b"_s);
    EXPECT_EQ(request.query.queryItems().size(), 2) << "none of the app server's common parameters";
    EXPECT_EQ(roomIds(*manager), (QStringList{u"r1"_s, u"r2"_s}));
    ASSERT_TRUE(manager->currentRoom().has_value());
    EXPECT_EQ(manager->currentRoom()->roomId, u"r2"_s);
    // The password is optional in a room: set on the user's own room, unset on the first listed
    // one.
    EXPECT_EQ(manager->currentRoom()->password, u"123456"_s);
    EXPECT_FALSE(manager->rooms().first().password.has_value());
    EXPECT_EQ(autoConnectWrites, std::vector<bool>{true});
    // One signal covers the new list and the new current room together.
    EXPECT_EQ(changed.count(), 1);

    // This answer has no room for the user, which must clear the current room and not leave r2
    // standing.
    fake.enqueue(FakeAnswer(200, listAnswer({room(u"r1"_s)})));
    refreshAndWait(*manager);
    EXPECT_FALSE(manager->currentRoom().has_value());
    EXPECT_EQ(autoConnectWrites, (std::vector<bool>{true, false}));
    EXPECT_EQ(fake.requests().last().query.queryItemValue(u"search"_s), u""_s);
}

// Every successful refresh rewrote the whole preferences file, even when nothing had changed.
TEST_F(SocketManagerTest, ARefreshStoresTheAutoConnectChoiceOnlyWhenItChanges)
{
    auto manager = makeManager(fake.baseUrl());
    // The written column is the whole history after the step, not the step's own writes. The first
    // false is written because nothing has been stored by this client yet; the second adds
    // nothing; the first true makes it {false, true}.
    const struct {
        bool inRoom;
        std::vector<bool> written;
    } steps[] = {
        {false, {false}},
        {false, {false}},
        {true, {false, true}},
        {true, {false, true}},
        {false, {false, true, false}},
    };
    for (const auto& step : steps) {
        fake.enqueue(FakeAnswer(200, step.inRoom ? listAnswer({room(u"r1"_s)}, room(u"r1"_s)) : listAnswer({room(u"r1"_s)})));
        refreshAndWait(*manager);
        EXPECT_EQ(autoConnectWrites, step.written);
    }
}

TEST_F(SocketManagerTest, anOlderRefreshAnsweringLastDoesNotOverwriteTheNewerOne)
{
    auto manager = makeManager(fake.baseUrl());
    // Answers by search text instead of from a queue, so the two requests keep their own answers
    // whichever arrives first. The old one is held back 300 ms and carries a current room, so
    // taking it would show in the list, the room and the writes.
    fake.setHandler([](const FakeRequest& request) {
        const QString search = request.query.queryItemValue(u"search"_s);
        if (search == u"old"_s)
            return FakeAnswer(200, listAnswer({room(u"old"_s)}, room(u"old"_s))).withDelay(300);
        return FakeAnswer(200, listAnswer({room(u"new"_s)}));
    });
    manager->refreshData(false, u"old"_s);
    manager->refreshData(false, u"new"_s);
    // isRefreshing stays true until both requests are back, so the checks below run after the late
    // answer has had its chance to do harm.
    ASSERT_TRUE(waitUntil([&] { return !manager->isRefreshing(); }));
    EXPECT_EQ(roomIds(*manager), QStringList{u"new"_s});
    EXPECT_FALSE(manager->currentRoom().has_value());
    EXPECT_EQ(autoConnectWrites, std::vector<bool>{false}) << "only the newest answer counts";
}

TEST_F(SocketManagerTest, AFailedRefreshKeepsTheLastGoodState)
{
    // The failures come at different depths: the status, the syntax, the top-level type, a missing
    // field, a cut connection. The 500 row carries a well-formed list, so only its status can
    // reject it; the row without max_users shows that one bad room rejects the whole answer.
    const struct {
        const char* name;
        FakeAnswer answer;
    } rows[] = {
        {"robustness: status 500", FakeAnswer(500, listAnswer({}))},
        {"robustness: status 404", FakeAnswer(404, "not here")},
        {"robustness: no JSON", FakeAnswer(200, "<html>busy</html>")},
        {"robustness: a JSON list", FakeAnswer(200, "[]")},
        {"robustness: a room without max_users",
         FakeAnswer(200, listAnswer({with(room(u"r9"_s), u"max_users"_s, QJsonValue::Undefined)}))},
        {"robustness: the connection closed before the body", FakeAnswer(200, listAnswer({})).closeAfter(0)},
    };
    auto manager = makeManager(fake.baseUrl());
    // The good state to be kept: r1 both listed and as the user's room. It is set once, so each
    // row also proves that the rows before it did no damage.
    fake.enqueue(FakeAnswer(200, listAnswer({room(u"r1"_s)}, room(u"r1"_s))));
    refreshAndWait(*manager);
    ASSERT_TRUE(manager->currentRoom().has_value());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Drops the write of the good refresh, or of an earlier row, so that the check below
        // speaks of this answer alone.
        autoConnectWrites.clear();
        fake.enqueue(row.answer);
        refreshAndWait(*manager);
        EXPECT_EQ(roomIds(*manager), QStringList{u"r1"_s});
        ASSERT_TRUE(manager->currentRoom().has_value());
        EXPECT_EQ(manager->currentRoom()->roomId, u"r1"_s);
        EXPECT_TRUE(autoConnectWrites.empty()) << "the preference keeps the last good state";
    }
}

TEST_F(SocketManagerTest, ARoomIsNotCreatedWithoutAConnection)
{
    auto manager = makeManager(fake.baseUrl());
    CreateRoomRequest request;
    request.roomName = u"夜写"_s;
    request.goal = 1000;
    request.maxUsers = 5;
    request.password = u"123456"_s;

    // The refusal is the call's own result: it is there on return, with no wait for the server and
    // no signal.
    const auto withoutSocket = manager->createRoom(request);
    ASSERT_FALSE(withoutSocket.ok());
    EXPECT_EQ(withoutSocket.error(), u"拼字服务器未连接，请稍后再试"_s);

    // A socket that cannot connect: the fake speaks no websocket.
    manager->initSocket();
    // hasSocket tells that a socket exists, not that it is connected, so createRoom has to check
    // both.
    ASSERT_TRUE(manager->hasSocket());
    const auto notConnected = manager->createRoom(request);
    ASSERT_FALSE(notConnected.ok());
    EXPECT_EQ(notConnected.error(), SocketManager::kNotConnected);
    EXPECT_TRUE(autoConnectWrites.empty());
}

TEST_F(SocketManagerTest, RequestsThatNeedARoomDoNothingWithoutOne)
{
    auto manager = makeManager(fake.baseUrl());
    // Somebody other than the signed-in u1, so the kick is not about the user himself.
    RoomUser member;
    member.userId = u"u2"_s;
    // No refresh has run, so there is neither a current room nor a socket. Each of these calls has
    // to return quietly, and leaving a room that is not there must not write the auto-connect
    // choice.
    manager->exitRoom();
    manager->prepare();
    manager->startGame();
    manager->kickUser(member);
    manager->sendMsg(u"hi"_s);
    manager->sendCharQty(5);
    manager->getMsgHistory();
    EXPECT_TRUE(autoConnectWrites.empty());
    EXPECT_FALSE(manager->isSelfOwner());
    EXPECT_FALSE(manager->isSelfPrepared());
}

TEST_F(SocketManagerTest, TheConnectionFollowsTheSignedInUserId)
{
    // The fake has no websocket: the sockets stay in their first attempt, which is all this needs.
    auto manager = makeManager(fake.baseUrl());
    // A replaced socket may still be a child of the manager for a while, so children are counted
    // by state: a closed one is no longer live, and more than one live socket would mean that the
    // old connection was left open.
    const auto liveSockets = [&] {
        QList<platform::socketio::Client*> live;
        for (auto* socket : manager->findChildren<platform::socketio::Client*>())
            if (socket->state() != platform::socketio::Client::State::Closed)
                live.append(socket);
        return live;
    };
    // The steps share one manager and build on each other, so their order matters. The replaced
    // column is compared only in steps that end with a socket.
    const struct {
        const char* name;
        QString userId;
        bool replaced; // the socket is new after the call
        bool hasSocket;
    } steps[] = {
        {"nominal: the first call after start connects", u"u1"_s, true, true},
        {"nominal: the same id changes nothing", u"u1"_s, false, true},
        {"nominal: another id reconnects", u"u7"_s, true, true},
        {"nominal: signed out: no socket", u""_s, true, false},
        {"nominal: still signed out: nothing", u""_s, false, false},
        {"nominal: signed in again: connects", u"u1"_s, true, true},
    };
    // A QPointer turns null when its socket is destroyed, so a new socket that happens to get the
    // same address is not taken for the old one.
    QPointer<platform::socketio::Client> before;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        userId = step.userId;
        manager->updateUserId();
        EXPECT_EQ(manager->hasSocket(), step.hasSocket);
        const auto live = liveSockets();
        ASSERT_EQ(live.size(), step.hasSocket ? 1 : 0);
        if (step.hasSocket) {
            // From u1 to u1 the pointer must stay the same; from u1 to u7 it must differ.
            EXPECT_EQ(live.first() != before.data(), step.replaced);
        }
        // Null after signing out, so the socket of the next sign-in counts as new.
        before = step.hasSocket ? live.first() : nullptr;
        EXPECT_EQ(manager->userId(), step.userId);
    }
}
