/*
 * Checks how each endpoint function of UserApi and CommonApi turns its arguments into a request,
 * and how typed answers come back. One table drives most of it: a row holds a call and the method,
 * path, parameters, overlay and toast expected from it, and one loop runs the rows in turn against
 * a server that refuses everything. The other tests script their own answers to check list shapes,
 * the login record, a signed-out user and a cancelled token. They all rely on SetUp having stored
 * a user, a device id and a notice time.
 */
#include "server_fixture.h"

#include "app/network/api/common_api.h"
#include "app/network/api/user_api.h"
#include "lumenkit/utils/rv_sp_util.h"

namespace {

using Params = QList<QPair<QString, QString>>;

// Tells when the overlay may appear. AtOnce means that it is up when the endpoint call returns;
// the other two mean that it is not.
enum class Overlay { AtOnce, AfterDelay, Never };

// Expected values are kept as text, because that is how they travel: a version of 120 is listed as
// "120" and a flag as "true" or "false".
struct EndpointCase {
    const char* name;
    // Calls the endpoint; `done` runs in its callback.
    std::function<void(QObject* context, std::function<void()> done)> call;
    QByteArray method;
    QString path;
    Params params; // besides the common ones
    Overlay overlay;
    // Whether the server's refusal is toasted, which does not follow from the overlay:
    // scanAuthLogin shows an overlay but no toast.
    bool toast;
};

// Adapts a plain "finished" function to the callback type of an endpoint and drops the response. T
// has to be written out at the call, since it cannot be deduced from the argument.
template <class T>
std::function<void(const ApiResponse<T>&)> then(std::function<void()> done)
{
    // The lambda owns its copy of the function, so it stays valid after the endpoint call has
    // returned and the answer is still pending.
    return [done = std::move(done)](const ApiResponse<T>&) { done(); };
}

class EndpointsTest : public ServerFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first, as the lines below use what it prepares. If one of the
        // ASSERTs fails, gtest skips the test body.
        ServerFixture::SetUp();
        ASSERT_TRUE(AccountUtils::setUserId(QStringLiteral("u-1")).ok());
        // Asking for the id also caches it. Until then the common parameters send an empty
        // deviceId, which would replace the one an endpoint passes, and the rows that expect this
        // value would fail.
        deviceId = AccountUtils::getDeviceId();
        // Comes back as lastCloseDate in the getBannerNotice row.
        ASSERT_TRUE(RvSpUtil::setInt(CommonApi::kLastNoticeCloseTime, 1700000000000).ok());
        // Any path without a script of its own gets this refusal. Code "0" with a message is what
        // makes an endpoint's choice about toasts visible.
        fake.setFallback({200, R"({"code":"0","msg":"拒绝"})"});
    }
    QString deviceId;
};

TEST_F(EndpointsTest, EachEndpointSendsItsPathParametersAndFeedback)
{
    using platform::http::CancelTokenPtr;
    // Expected again unchanged as pwd, so the endpoints must pass the value on as they get it.
    const QString md5 = QStringLiteral("e10adc3949ba59abbe56e057f20f883e");
    // A row reads: name, call, method, path, own parameters, overlay, toast. Some rows leave out
    // an argument to pin its default: decTarroFood is called without a quantity and must send 2,
    // while eatTarroFood is given 3.
    const std::vector<EndpointCase> cases = {
        {"emailLogin", [&](QObject* c, auto d) { UserApi::emailLogin(QStringLiteral("a@b.c"), md5, c, then<WxAuthLoginEntity>(d)); },
         "POST", "v1/vipUserWriter/emailLogin", {{"email", "a@b.c"}, {"pwd", md5}}, Overlay::AtOnce, true},
        {"scanAuthLogin", [&](QObject* c, auto d) { UserApi::scanAuthLogin(QStringLiteral("qr-1"), c, then<WxAuthLoginEntity>(d)); },
         "POST", "v1/vipUserWriter/scanAuthLogin", {{"scanCode", "qr-1"}}, Overlay::AtOnce, false},
        {"registerUser", [&](QObject* c, auto d) {
             // The address is passed a second time as the nickname, so email and nickName are
             // expected with the same value.
             UserApi::registerUser(QStringLiteral("a@b.c"), md5, QStringLiteral("1234"), QStringLiteral("a@b.c"), c, then<EmailLoginEntity>(d));
         },
         "POST", "v1/vipUserWriter/registerUser", {{"email", "a@b.c"}, {"pwd", md5}, {"verifyCode", "1234"}, {"nickName", "a@b.c"}},
         Overlay::AtOnce, true},
        {"sendVerifyCode", [&](QObject* c, auto d) { UserApi::sendVerifyCode(QStringLiteral("a@b.c"), c, then<QJsonValue>(d)); },
         "POST", "v1/verifyCodeWriter/sendVerifyCode", {{"email", "a@b.c"}}, Overlay::AtOnce, true},
        {"resetPwd", [&](QObject* c, auto d) {
             UserApi::resetPwd(QStringLiteral("a@b.c"), md5, QStringLiteral("9999"), c, then<EmailLoginEntity>(d));
         },
         "POST", "v1/vipUserWriter/resetPwd", {{"email", "a@b.c"}, {"pwd", md5}, {"verifyCode", "9999"}}, Overlay::AtOnce, true},
        {"updateNickname", [&](QObject* c, auto d) { UserApi::updateNickname(QStringLiteral("u-1"), QStringLiteral("新名字"), c, then<QJsonValue>(d)); },
         "POST", "v1/vipUserWriter/updateNickname", {{"userId", "u-1"}, {"nickName", "新名字"}}, Overlay::AtOnce, true},
        {"unregisterAccount", [&](QObject* c, auto d) { UserApi::unregisterAccount(QStringLiteral("u-1"), c, then<QJsonValue>(d)); },
         "POST", "v1/vipUserWriter/unregisterAccount", {{"userId", "u-1"}}, Overlay::AtOnce, true},
        {"checkUpdate by hand", [&](QObject* c, auto d) { UserApi::checkUpdate(true, 120, c, then<CheckUpdateResult>(d), true); },
         "GET", "v1/upgrade/checkUpdate",
         {{"appType", "PennovaWin"}, {"byHand", "true"}, {"versionCode", "120"}, {"deviceBrand", "Windows"}}, Overlay::AtOnce, true},
        {"checkUpdate at start-up", [&](QObject* c, auto d) { UserApi::checkUpdate(false, 120, c, then<CheckUpdateResult>(d), false); },
         "GET", "v1/upgrade/checkUpdate",
         {{"appType", "PennovaWin"}, {"byHand", "false"}, {"versionCode", "120"}, {"deviceBrand", "Windows"}}, Overlay::Never, false},
        {"getTarroLevel", [&](QObject* c, auto d) { UserApi::getTarroLevel(QStringLiteral("u-1"), deviceId, c, then<TarroLevelResult>(d)); },
         "GET", "v1/vipUserWriter/getTarroLevel", {{"userId", "u-1"}, {"deviceId", deviceId}}, Overlay::AtOnce, true},
        {"getTarroLevel without overlay", [&](QObject* c, auto d) {
             // The final false takes away the overlay but not the toast; otherwise the row equals
             // the one above.
             UserApi::getTarroLevel(QStringLiteral("u-1"), deviceId, c, then<TarroLevelResult>(d), {}, false);
         },
         "GET", "v1/vipUserWriter/getTarroLevel", {{"userId", "u-1"}, {"deviceId", deviceId}}, Overlay::Never, true},
        {"getTarroLevelTop50", [&](QObject* c, auto d) { UserApi::getTarroLevelTop50(c, then<QList<GetTarroRankingEntity>>(d)); },
         "GET", "v1/vipUserWriter/getTarroLevelTop50", {{"userId", "u-1"}, {"deviceId", deviceId}}, Overlay::AtOnce, true},
        {"signGet", [&](QObject* c, auto d) { UserApi::signGet(QStringLiteral("u-1"), deviceId, c, then<QJsonValue>(d)); },
         "POST", "v1/vipUserWriter/signGet", {{"userId", "u-1"}, {"deviceId", deviceId}}, Overlay::AtOnce, true},
        {"eatTarroFood", [&](QObject* c, auto d) { UserApi::eatTarroFood(c, then<QJsonValue>(d), 3); },
         "POST", "v1/vipUserWriter/eatTarroFood", {{"userId", "u-1"}, {"deviceId", deviceId}, {"qty", "3"}}, Overlay::AtOnce, true},
        {"decTarroFood", [&](QObject* c, auto d) { UserApi::decTarroFood(c, then<QJsonValue>(d)); },
         "POST", "v1/vipUserWriter/decTarroFood", {{"userId", "u-1"}, {"deviceId", deviceId}, {"qty", "2"}}, Overlay::AtOnce, true},
        {"finishTask1 on the tasks page", [&](QObject* c, auto d) { UserApi::finishTask(1, c, then<QJsonValue>(d), CancelTokenPtr{}); },
         "POST", "v1/vipUserWriter/finishTask1", {{"userId", "u-1"}, {"deviceId", deviceId}}, Overlay::AtOnce, true},
        {"finishTask2", [&](QObject* c, auto d) { UserApi::finishTask(2, c, then<QJsonValue>(d), CancelTokenPtr{}); },
         "POST", "v1/vipUserWriter/finishTask2", {{"userId", "u-1"}, {"deviceId", deviceId}}, Overlay::AtOnce, true},
        {"finishTask3", [&](QObject* c, auto d) { UserApi::finishTask(3, c, then<QJsonValue>(d), CancelTokenPtr{}); },
         "POST", "v1/vipUserWriter/finishTask3", {{"userId", "u-1"}, {"deviceId", deviceId}}, Overlay::AtOnce, true},
        {"finishTask4", [&](QObject* c, auto d) { UserApi::finishTask(4, c, then<QJsonValue>(d), CancelTokenPtr{}); },
         "POST", "v1/vipUserWriter/finishTask4", {{"userId", "u-1"}, {"deviceId", deviceId}}, Overlay::AtOnce, true},
        {"finishTask5 claimed automatically", [&](QObject* c, auto d) {
             // The two final flags switch off both the overlay and the toast, which the other
             // finishTask rows leave on by default.
             UserApi::finishTask(5, c, then<QJsonValue>(d), CancelTokenPtr{}, false, false);
         },
         "POST", "v1/vipUserWriter/finishTask5", {{"userId", "u-1"}, {"deviceId", deviceId}}, Overlay::Never, false},
        {"getDicByType", [&](QObject* c, auto d) {
             // No overlay or delay is chosen here, so the row pins what the endpoint does by
             // itself: the overlay comes only after a delay, and a refusal is toasted.
             CommonApi::getDicByType(QStringLiteral("noteFonts"), false, c, then<QList<GetDicByTypeEntity>>(d));
         },
         "GET", "v1/dic/getDicByType", {{"dicType", "noteFonts"}, {"isNight", "false"}}, Overlay::AfterDelay, true},
        {"getAllMinGanWordWriter", [&](QObject* c, auto d) {
             // The number 120 travels as appVersionCode, whereas checkUpdate sends it as
             // versionCode.
             CommonApi::getAllMinGanWordWriter(QStringLiteral("u-1"), deviceId, 120, c, then<QList<MinGanWordWriterEntity>>(d));
         },
         "GET", "v1/minGanWord/getAllMinGanWordWriter",
         {{"userId", "u-1"}, {"deviceId", deviceId}, {"appType", "Pennova"}, {"appVersionCode", "120"}}, Overlay::AfterDelay, true},
        {"getBannerNotice", [&](QObject* c, auto d) { CommonApi::getBannerNotice(c, then<BannerNoticeEntity>(d)); },
         "GET", "v1/bannerNotice/getBannerNotice",
         {{"deviceId", deviceId}, {"deviceModel", "Windows"}, {"deviceBrand", "Windows"}, {"appType", "PennovaPC"},
          {"lastCloseDate", "1700000000000"}},
         Overlay::Never, false},
    };

    // Declared outside the loop so that it outlives every request; a callback whose context is
    // gone would never run, and the wait would time out.
    QObject context;
    for (const EndpointCase& c : cases) {
        feedback.events.clear();
        bool done = false;
        c.call(&context, [&] { done = true; });
        // Looked at before any waiting, so only an overlay shown inside the call itself counts.
        EXPECT_EQ(feedback.overlayShown(), c.overlay == Overlay::AtOnce) << c.name << ": overlay at once";
        // Stops the whole test on a lost callback, because `done` is captured by reference and the
        // checks below need the finished request.
        ASSERT_TRUE(waitFor([&] { return done; })) << c.name;
        if (c.overlay == Overlay::AfterDelay)
            EXPECT_FALSE(feedback.overlayShown()) << c.name << ": a quick answer never shows the delayed overlay";

        // The cases run one after another, each waiting for its answer, so the last request
        // belongs to this row.
        const FakeRequest& r = fake.requests().last();
        EXPECT_EQ(r.method, c.method) << c.name;
        EXPECT_EQ(r.path, QStringLiteral("/Orvex/") + c.path) << c.name;
        for (const auto& [key, value] : c.params)
            EXPECT_EQ(param(r, key), value) << c.name << ": " << key.toStdString();
        EXPECT_EQ(param(r, QStringLiteral("platform")), QStringLiteral("iOS")) << c.name;
        EXPECT_EQ(param(r, QStringLiteral("language")), QStringLiteral("ch")) << c.name;
        // The full list is compared, so a row with a toast must show it exactly once and a row
        // without one must show nothing.
        EXPECT_EQ(feedback.toasts(), c.toast ? QStringList{QStringLiteral("toast:拒绝")} : QStringList()) << c.name;
    }
}

TEST_F(EndpointsTest, SignedOutUserIdOfTheRankingIsSentWithoutValue)
{
    // Undoes the sign-in from SetUp. The common parameters leave userId out for a signed-out user,
    // so the key found below comes from the endpoint itself.
    ASSERT_TRUE(AccountUtils::exitLogin().ok());
    bool done = false;
    UserApi::getTarroLevelTop50(nullptr, then<QList<GetTarroRankingEntity>>([&] { done = true; }));
    ASSERT_TRUE(waitFor([&] { return done; }));
    const FakeRequest& r = fake.requests().last();
    EXPECT_TRUE(hasParam(r, QStringLiteral("userId")));
    EXPECT_TRUE(param(r, QStringLiteral("userId")).isEmpty());
}

TEST_F(EndpointsTest, ListAnswersAreReadOrRefusedByTheirShape)
{
    struct Case {
        const char* name;
        const char* body;
        QString code;
        std::optional<qsizetype> rows; // none: no list in the envelope
    };
    // Null data is a valid answer without a list and keeps code "1". Data of another shape is
    // refused with code "0", and a single bad element is enough: the last row loses its good first
    // entry too.
    const Case cases[] = {
        {"two rows", R"({"code":"1","data":[{"nickname":"甲","sortIndex":"1"},{"nickname":"乙"}]})", "1", 2},
        {"data null", R"({"code":"1","data":null})", "1", std::nullopt},
        {"data not a list", R"({"code":"1","data":{"nickname":"甲"}})", "0", std::nullopt},
        {"an element not an object", R"({"code":"1","data":[{"nickname":"甲"},"乙"]})", "0", std::nullopt},
    };
    for (const Case& c : cases) {
        fake.on("GET", QStringLiteral("/Orvex/v1/vipUserWriter/getTarroLevelTop50"), {200, c.body});
        std::optional<ApiResponse<QList<GetTarroRankingEntity>>> got;
        UserApi::getTarroLevelTop50(nullptr, [&](const ApiResponse<QList<GetTarroRankingEntity>>& r) { got = r; });
        ASSERT_TRUE(waitFor([&] { return got.has_value(); })) << c.name;
        EXPECT_EQ(got->code, c.code) << c.name;
        // Presence is compared first; the size is read only when both sides have a list, so a
        // mismatch is reported without touching an empty optional.
        EXPECT_EQ(got->data.has_value(), c.rows.has_value()) << c.name;
        if (c.rows && got->data)
            EXPECT_EQ(got->data->size(), *c.rows) << c.name;
        // None of the bodies has a msg, so this text can only come from the client's refusal of
        // the data.
        if (c.code == QLatin1String("0"))
            EXPECT_EQ(got->msg, QStringLiteral("服务器请求异常")) << c.name;
    }
}

TEST_F(EndpointsTest, LoginAnswerArrivesAsItsRecord)
{
    // The age is sent as the string "4" and must arrive as a number. The date, 1700000000000, does
    // not fit into 32 bits, so the field has to be wider.
    fake.on("POST", QStringLiteral("/Orvex/v1/vipUserWriter/emailLogin"),
            {200, R"({"code":"1","msg":"ok","data":{"userId":"u-9","nickname":"作者","tarroAge":"4","registerDate":1700000000000}})"});
    std::optional<ApiResponse<WxAuthLoginEntity>> got;
    UserApi::emailLogin(QStringLiteral("a@b.c"), QStringLiteral("x"), nullptr, [&](const ApiResponse<WxAuthLoginEntity>& r) { got = r; });
    ASSERT_TRUE(waitFor([&] { return got.has_value(); }));
    ASSERT_TRUE(got->isSuccess());
    ASSERT_TRUE(got->data.has_value());
    EXPECT_EQ(got->data->userId, QStringLiteral("u-9"));
    EXPECT_EQ(got->data->tarroAge, 4);
    EXPECT_EQ(got->data->registerDate, 1700000000000);
    // The list holds only the overlay's two events: the msg "ok" of a successful answer is not
    // toasted.
    EXPECT_EQ(feedback.events, (QStringList{QStringLiteral("show:请稍后..."), QStringLiteral("close")}));
}

TEST_F(EndpointsTest, CancelledTokenOfAPageStopsTheCallback)
{
    // The answer never comes, so the token is the only thing that can end this request.
    fake.on("GET", QStringLiteral("/Orvex/v1/dic/getDicByType"), FakeAnswer::hang());
    auto token = platform::http::makeCancelToken();
    bool called = false;
    CommonApi::getDicByType(QStringLiteral("writerPcBgPic"), true, nullptr,
                            [&](const ApiResponse<QList<GetDicByTypeEntity>>&) { called = true; }, token);
    // Cancelling before the request has reached the server would leave no recorded parameters to
    // check.
    ASSERT_TRUE(fake.waitForRequests(1));
    EXPECT_EQ(param(fake.requests().last(), QStringLiteral("isNight")), QStringLiteral("true"));
    token->cancel();
    // Once nothing is in flight, the pending events are run one more time, so a callback still
    // queued would set `called` before it is checked.
    ASSERT_TRUE(waitFor([] { return network::Http::client().inFlight() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

} // namespace
