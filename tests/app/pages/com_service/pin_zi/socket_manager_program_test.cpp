// The program's writing-room client in its place: the home page's writing room, the account's
// user-id follower, the destination of the editors' live counts and the shower of its toasts.
#include "app/config/app_context.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_formatter_env.h"
#include "app/pages/com_service/pin_zi/socket_manager.h"
#include "app/utils/account_util.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "support/http_fake.h"
#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Runs the installed client against a loopback HTTP server. SetUp opens the preferences in a
// temporary folder, points the program's own options at the fake and installs the client into the
// context; the tests then sign in, refresh or emit a signal and look at the client, the stored
// preference or the toast. The follower and RvGlobal are process-wide, so TearDown clears both.
// The live-count test at the end needs none of this and stands outside the fixture.
class SocketManagerProgramTest : public OverlayFixture {
protected:
    void SetUp() override
    {
        OverlayFixture::SetUp();
        ASSERT_TRUE(prefs.isValid());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        SocketManager::Options options = SocketManager::programOptions();
        options.serverAddress = fake.baseUrl();
        options.socket.reconnection = false;
        manager = SocketManager::installInProgram(context, std::move(options));
    }
    void TearDown() override
    {
        // The follower goes first, so a later change of user id cannot reach this test's client.
        AccountUtils::setUserIdFollower({});
        manager.reset();
        RvGlobal::reset();
        OverlayFixture::TearDown();
    }

    // Declared first and so destroyed last: the folder outlives the client and the context.
    QTemporaryDir prefs;
    HttpFake fake;
    AppContext context;
    std::shared_ptr<SocketManager> manager;
};

} // namespace

TEST_F(SocketManagerProgramTest, TheProgramsClientIsInstalledEverywhereItIsAskedFor)
{
    EXPECT_EQ(context.socketManager, manager);
    EXPECT_EQ(context.neighbours.writingRoom.get(), static_cast<WritingRoomConnection*>(manager.get()));

    // Signing in connects for the new id; signing out drops the connection.
    ASSERT_TRUE(AccountUtils::setUserId(u"u42"_s).ok());
    EXPECT_TRUE(manager->hasSocket());
    EXPECT_EQ(manager->userId(), u"u42"_s);
    ASSERT_TRUE(AccountUtils::exitLogin().ok());
    EXPECT_FALSE(manager->hasSocket());
}

TEST_F(SocketManagerProgramTest, TheRoomPreferenceFollowsTheRefreshes)
{
    ASSERT_TRUE(AccountUtils::setUserId(u"u1"_s).ok());
    const QByteArray inRoom =
        R"({"success":true,"rooms":[],"total":0,"current_user_room":{"room_id":"r1","room_name":"n","motivation":"",
            "type":"count","goal":0,"status":"running","game_started":true,"max_users":2,"ready_users":0,
            "current_users":1,"owner":{"user_id":"u1","nickname":"","avatar":""},"start_time":0,"users":[],
            "is_public":true,"has_password":false}})";
    // By path: the socket's own handshake request goes to the fake too.
    fake.on("GET", u"/api/rooms"_s, FakeAnswer(200, inRoom));
    manager->refreshData();
    ASSERT_TRUE(waitUntil([&] { return !manager->isRefreshing(); }));
    // The fallback is the opposite of the expected value, here and in the check below, so a
    // preference that was not stored fails the test.
    EXPECT_TRUE(RvSpUtil::getBool(WritingRoomConnection::kAutoConnectPinZi, false));

    fake.on("GET", u"/api/rooms"_s, FakeAnswer(200, R"({"success":true,"rooms":[],"total":0})"));
    manager->refreshData();
    ASSERT_TRUE(waitUntil([&] { return !manager->isRefreshing(); }));
    EXPECT_FALSE(RvSpUtil::getBool(WritingRoomConnection::kAutoConnectPinZi, true));
}

TEST_F(SocketManagerProgramTest, ToastsOfTheClientAreShownOnTheWindow)
{
    // Emitted by hand, without a server message; the tags must come through as plain characters of
    // the text.
    Q_EMIT manager->toastRequested(u"<b>服务器维护</b>"_s);
    EXPECT_EQ(lastToastText(), u"<b>服务器维护</b>"_s);
}

TEST(WritingRoomLiveCountTest, EditsReachTheWritingRoomWithAndWithoutAnEditor)
{
    std::vector<qint64> sent;
    const auto program = WriterFormatterEnv::ofProgram([&](qint64 count) { sent.push_back(count); });
    program->sendCharQty(5);
    // The editor's environment is built on the program's, so its count reaches the same callback,
    // sign included: -3 arrives as -3.
    EditChapterFormatterEnv editor(*program);
    editor.sendCharQty(-3);
    EXPECT_EQ(sent, (std::vector<qint64>{5, -3}));

    // Without a writing room the count goes nowhere.
    WriterFormatterEnv::ofProgram()->sendCharQty(1);
}
