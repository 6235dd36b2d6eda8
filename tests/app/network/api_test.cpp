/*
 * Sends requests through the Api functions to a loopback server, `fake`, and checks what the
 * server received, what the callback was handed and what the user was shown, as recorded in
 * `feedback`. A test usually scripts an answer with fake.on, sends through getBanner, postRaw or
 * Api itself, then waits until the callback has stored its result. Answers, recorded events,
 * client options and the stored account carry over from one request to the next inside a test, so
 * tests with several requests re-script the path or clear the events in between.
 */
#include "server_fixture.h"

#include "app/network/api.h"
#include "app/network/entity/banner_notice_entity.h"
#include "app/network/entity/entity_json.h"
#include "lumenkit/utils/rv_sp_util.h"

#include <QTcpServer>

namespace {

using network::ApiResult;

// Turns the callback API into blocking calls. getBanner goes through Api::get, whose ApiResult can
// also hold an error; postRaw goes through Api::postAsync, which hands over a plain ApiResponse
// and so has no error branch.
class ApiTest : public ServerFixture {
protected:
    // GETs "v1/test/get" with the options and waits for the outcome.
    ApiResult<BannerNoticeEntity> getBanner(Api::Options options = {}, const QVariantMap& params = {})
    {
        // The optional separates "not answered yet" from "answered with a failure", so the wait
        // ends on any outcome and the test judges it afterwards.
        std::optional<ApiResult<BannerNoticeEntity>> outcome;
        Api::get<BannerNoticeEntity>(QStringLiteral("v1/test/get"), {}, entity_json::object<BannerNoticeEntity>,
                                     params, options, nullptr, [&](ApiResult<BannerNoticeEntity> r) { outcome = std::move(r); });
        EXPECT_TRUE(waitFor([&] { return outcome.has_value(); }));
        // After a timed-out wait the EXPECT has already recorded the failure; the stand-by error
        // lets the caller stop at its own ok() check instead of reading an empty optional.
        return outcome.value_or(platform::Error{QStringLiteral("no outcome")});
    }
    ApiResponse<QJsonValue> postRaw(const QVariantMap& params, Api::Options options = {})
    {
        // Callers often ignore the returned envelope and look at fake.requests() instead. Waiting
        // for the answer here is what guarantees that the request has been recorded by then.
        std::optional<ApiResponse<QJsonValue>> outcome;
        Api::postAsync<QJsonValue>(QStringLiteral("v1/test/post"), {}, params, entity_json::raw, options, nullptr,
                                   [&](const ApiResponse<QJsonValue>& r) { outcome = r; });
        EXPECT_TRUE(waitFor([&] { return outcome.has_value(); }));
        return outcome.value_or(ApiResponse<QJsonValue>{});
    }
};

// HTTP failures and unreadable bodies do not surface as an error: result.ok() stays true and the
// envelope carries code "0" with a text for the user. A cancellation is different, as the POST
// overlay test shows.
TEST_F(ApiTest, EveryFailureKindBecomesAnEnvelopeWithItsText)
{
    struct Case {
        const char* name;
        FakeAnswer answer;
        QString msg;
    };
    // The 201 row has a well-formed success body, so its status alone makes it fail. The 202 row
    // is the reverse: that status is accepted with a proper envelope, so its body is what fails.
    // Statuses without a text of their own, here 201 and 418, get the generic one with the number
    // filled in.
    const Case cases[] = {
        {"status 201", {201, R"({"code":"1"})"}, QStringLiteral("请求失败，错误码：201")},
        {"status 500", {500, "oops"}, QStringLiteral("服务器异常")},
        {"status 404", {404, ""}, QStringLiteral("请求出错")},
        {"status 401", {401, ""}, QStringLiteral("未授权，请登录")},
        {"status 505", {505, ""}, QStringLiteral("HTTP版本不受支持")},
        {"status 418", {418, ""}, QStringLiteral("请求失败，错误码：418")},
        {"body is a JSON list", {200, "[]"}, QStringLiteral("服务器请求异常")},
        {"body is no JSON", {200, "<html>"}, QStringLiteral("服务器请求异常")},
        {"body is a JSON number", {202, "3"}, QStringLiteral("服务器请求异常")},
        {"data of the wrong shape", {200, R"({"code":"1","data":[1,2]})"}, QStringLiteral("服务器请求异常")},
    };
    for (const Case& c : cases) {
        fake.on("GET", QStringLiteral("/Orvex/v1/test/get"), c.answer);
        // The toast check below compares the whole list, so toasts left from the previous case
        // would make it fail.
        feedback.events.clear();
        const auto result = getBanner();
        // Has to be an ASSERT, because the following lines dereference the result.
        ASSERT_TRUE(result.ok()) << c.name;
        EXPECT_EQ(result->code, QStringLiteral("0")) << c.name;
        EXPECT_EQ(result->msg, c.msg) << c.name;
        // In the wrong-shape row the server did send data and code "1", yet neither survives:
        // [1,2] is not an object, so the envelope is replaced by a failure with code "0" and no
        // data.
        EXPECT_FALSE(result->data.has_value()) << c.name;
        // Comparing the full list also proves that the text is toasted exactly once.
        EXPECT_EQ(feedback.toasts(), QStringList{QStringLiteral("toast:") + c.msg}) << c.name;
    }
}

TEST_F(ApiTest, ReceiveTimeoutAndRefusedConnection)
{
    // The scripted answer never completes, so this limit is what ends the request. It has to run
    // out before waitFor gives up.
    network::Http::client().options().receiveTimeoutMs = 200;
    fake.on("GET", QStringLiteral("/Orvex/v1/test/get"), FakeAnswer::hang());
    auto result = getBanner();
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result->code, QStringLiteral("0"));
    EXPECT_EQ(result->msg, QStringLiteral("服务器响应超时，请稍后重试"));

    // A port on which nobody listens.
    QTcpServer closed;
    // Listening without naming a port lets the system choose a free one. The number must be read
    // before close(), since a server that no longer listens reports port 0.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    network::Http::setBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/Orvex/").arg(port)));
    // The refused connection gets the general text, while the timeout above has its own; both
    // still arrive as an envelope and not as an error.
    result = getBanner();
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result->msg, QStringLiteral("服务器请求异常"));
}

// Calls the mapping directly, without a request. Given only the kind, BadStatus yields the general
// text; the texts per status in the first test depend on the status code as well. ConnectTimeout
// is checked only here, as no request in these tests provokes it.
TEST_F(ApiTest, TransportKindsMapToTheirTexts)
{
    using Kind = platform::http::HttpError::Kind;
    EXPECT_EQ(network::Http::mapTransportErrorMsg(Kind::ConnectTimeout), QStringLiteral("网络连接超时，请检查网络设置"));
    EXPECT_EQ(network::Http::mapTransportErrorMsg(Kind::ReceiveTimeout), QStringLiteral("服务器响应超时，请稍后重试"));
    EXPECT_EQ(network::Http::mapTransportErrorMsg(Kind::Transport), QStringLiteral("服务器请求异常"));
    EXPECT_EQ(network::Http::mapTransportErrorMsg(Kind::BadStatus), QStringLiteral("服务器请求异常"));
}

TEST_F(ApiTest, EnvelopeIsReadLeniently)
{
    // The numeric code 1 must come out as the string "1", and a JSON null for msg as an absent
    // value, not as an empty string.
    fake.on("GET", QStringLiteral("/Orvex/v1/test/get"), {200, R"({"code":1,"msg":null,"data":{"content":"公告"}})"});
    auto result = getBanner();
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result->code, QStringLiteral("1"));
    EXPECT_EQ(result->msg, std::nullopt);
    ASSERT_TRUE(result->data.has_value());
    EXPECT_EQ(result->data->content, QStringLiteral("公告"));
    EXPECT_TRUE(feedback.toasts().isEmpty()) << "success shows no toast";

    // Null data counts as no data and leaves the success code alone, whereas data of the wrong
    // shape turns the code into "0".
    fake.on("GET", QStringLiteral("/Orvex/v1/test/get"), {202, R"({"code":"1","data":null})"});
    result = getBanner();
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result->code, QStringLiteral("1")) << "202 is read like 200";
    EXPECT_FALSE(result->data.has_value());
}

TEST_F(ApiTest, ServerMessageOrFallbackIsToastedOnlyWhenAsked)
{
    // The status is 200 here, so the failure is the server's own code "0", and its msg is shown
    // word for word.
    fake.on("GET", QStringLiteral("/Orvex/v1/test/get"), {200, R"({"code":"0","msg":"邮箱已注册"})"});
    platform::ignoreResult(getBanner(), "the toast is what this checks");
    EXPECT_EQ(feedback.toasts(), QStringList{QStringLiteral("toast:邮箱已注册")});

    feedback.events.clear();
    // Without a msg there is nothing from the server to show, so the general text steps in.
    fake.on("GET", QStringLiteral("/Orvex/v1/test/get"), {200, R"({"code":"0"})"});
    platform::ignoreResult(getBanner(), "the toast is what this checks");
    EXPECT_EQ(feedback.toasts(), QStringList{QStringLiteral("toast:服务器请求异常")});

    feedback.events.clear();
    // The path is not scripted again, so showErrorMsg is the only thing that differs from the
    // request before.
    platform::ignoreResult(getBanner({.showErrorMsg = false}), "the toast is what this checks");
    EXPECT_TRUE(feedback.toasts().isEmpty());
}

TEST_F(ApiTest, CommonParametersOnGetFollowTheStoredUser)
{
    // Tells a missing id from an empty one: with no stored id the userId key is left out, while a
    // stored empty string is sent as a key with an empty value.
    struct Case {
        const char* name;
        std::optional<QString> storedUserId; // none: signed out
        bool userIdSent;
    };
    const Case cases[] = {
        {"signed out", std::nullopt, false},
        {"empty id stored", QStringLiteral(""), true},
        {"signed in", QStringLiteral("u-7"), true},
    };
    for (const Case& c : cases) {
        // Each case sets its own account state, signing out explicitly where needed, so the order
        // of the rows does not matter.
        if (c.storedUserId)
            ASSERT_TRUE(AccountUtils::setUserId(*c.storedUserId).ok());
        else
            ASSERT_TRUE(AccountUtils::exitLogin().ok());
        // The count proves that exactly one request went out for this case, so last() below cannot
        // be one left from an earlier case.
        const int before = fake.requests().size();
        platform::ignoreResult(getBanner({}, {{QStringLiteral("dicType"), QStringLiteral("x")}}),
                               "the request that went out is what this checks");
        ASSERT_EQ(fake.requests().size(), before + 1);
        const FakeRequest& r = fake.requests().last();
        EXPECT_EQ(hasParam(r, QStringLiteral("userId")), c.userIdSent) << c.name;
        if (c.userIdSent)
            EXPECT_EQ(param(r, QStringLiteral("userId")), *c.storedUserId) << c.name;
        // The language and platform go out whether or not somebody is signed in, and the
        // endpoint's own dicType is kept beside them.
        EXPECT_EQ(param(r, QStringLiteral("language")), QStringLiteral("ch")) << c.name;
        EXPECT_EQ(param(r, QStringLiteral("platform")), QStringLiteral("iOS")) << c.name;
        EXPECT_EQ(param(r, QStringLiteral("dicType")), QStringLiteral("x")) << c.name;
    }
}

// When an endpoint passes a key that is also a common parameter, the common value wins, for a GET
// as well as for a POST.
TEST_F(ApiTest, CommonDeviceIdReplacesTheEndpointsOwnAndIsEmptyUntilCached)
{
    // The stored id differs from "endpoint-user" so that the value received shows which of the two
    // won.
    ASSERT_TRUE(AccountUtils::setUserId(QStringLiteral("stored-user")).ok());
    const QVariantMap own{{QStringLiteral("deviceId"), QStringLiteral("endpoint-value")},
                          {QStringLiteral("userId"), QStringLiteral("endpoint-user")}};
    platform::ignoreResult(getBanner({}, own), "the request that went out is what this checks");
    EXPECT_EQ(param(fake.requests().last(), QStringLiteral("deviceId")), QString()) << "nothing cached in this run yet";
    // The key is still sent before the id is cached: "endpoint-value" is replaced by an empty
    // value, not dropped or kept.
    EXPECT_TRUE(hasParam(fake.requests().last(), QStringLiteral("deviceId")));
    EXPECT_EQ(param(fake.requests().last(), QStringLiteral("userId")), QStringLiteral("stored-user"));

    // This call fills the cache that the common parameters read, so it must come after the GET,
    // which checks the empty state, and before the POST, which expects the id.
    const QString deviceId = AccountUtils::getDeviceId();
    postRaw(own);
    EXPECT_EQ(param(fake.requests().last(), QStringLiteral("deviceId")), deviceId);
    EXPECT_EQ(param(fake.requests().last(), QStringLiteral("userId")), QStringLiteral("stored-user"));
}

TEST_F(ApiTest, PostSendsAFormEncodedBody)
{
    // Every special character here would be damaged by missing or double encoding: & and =
    // separate fields, a bare + is read as a space, and the literal %20 must come back as three
    // characters, which needs its percent sign sent as %25.
    const QString tricky = QStringLiteral("a&b=c+d 中文%20/?");
    postRaw({{QStringLiteral("email"), QStringLiteral("x+y@example.com")}, {QStringLiteral("nickName"), tricky}});
    const FakeRequest& r = fake.requests().last();
    EXPECT_EQ(r.method, QByteArray("POST"));
    EXPECT_EQ(r.path, QStringLiteral("/Orvex/v1/test/post"));
    // Only the start is compared, which leaves room for a charset after the media type.
    EXPECT_TRUE(r.header("Content-Type").startsWith("application/x-www-form-urlencoded"));
    EXPECT_TRUE(r.query.isEmpty()) << "nothing travels in the address of a POST";
    EXPECT_EQ(param(r, QStringLiteral("email")), QStringLiteral("x+y@example.com"));
    EXPECT_EQ(param(r, QStringLiteral("nickName")), tricky);
}

TEST_F(ApiTest, PostWithNoParametersSendsTheCommonOnes)
{
    // Nobody signs in during this test, so userId is missing from the keys expected below.
    postRaw({});
    const QUrlQuery body = paramsOf(fake.requests().last());
    QStringList keys;
    for (const auto& item : body.queryItems())
        keys << item.first;
    // Sorted because the order of the fields in the body is not part of what is checked.
    keys.sort();
    EXPECT_EQ(keys, (QStringList{QStringLiteral("deviceId"), QStringLiteral("language"), QStringLiteral("platform")}));
}

// ---- Loading overlay -----------------------------------------------------------------------

TEST_F(ApiTest, QuickAnswerNeverShowsTheDelayedOverlay)
{
    // The answer comes long before the 5000 ms are over, so the pending overlay must be dropped,
    // and without a show there must be no close either.
    platform::ignoreResult(getBanner({.showLoading = true, .showLoadingDelay = 5000}), "the overlay is what this checks");
    EXPECT_FALSE(feedback.overlayShown());
    EXPECT_FALSE(feedback.events.contains(QStringLiteral("close"))) << "an overlay it never showed stays untouched";
}

TEST_F(ApiTest, SlowAnswerShowsTheOverlayAfterTheDelayAndHidesItAtTheEnd)
{
    // With the answer held for 1500 ms and the overlay due after 50 ms, there are about 1450 ms in
    // which the overlay is up and the outcome is still open, which the checks below rely on.
    fake.on("GET", QStringLiteral("/Orvex/v1/test/get"), FakeAnswer(200, R"({"code":"1"})").withDelay(1500));
    std::optional<ApiResult<BannerNoticeEntity>> outcome;
    // Calls Api::get itself, since getBanner would return only after the answer and miss the
    // moment in between.
    Api::get<BannerNoticeEntity>(QStringLiteral("v1/test/get"), {}, entity_json::object<BannerNoticeEntity>, {},
                                 {.showLoading = true, .showLoadingDelay = 50}, nullptr,
                                 [&](ApiResult<BannerNoticeEntity> r) { outcome = std::move(r); });
    EXPECT_TRUE(feedback.events.isEmpty()) << "not at once";
    ASSERT_TRUE(waitFor([&] { return feedback.overlayShown(); }));
    EXPECT_FALSE(outcome.has_value());
    ASSERT_TRUE(waitFor([&] { return outcome.has_value(); }));
    EXPECT_EQ(feedback.events, (QStringList{QStringLiteral("show:请稍后..."), QStringLiteral("close")}));
}

TEST_F(ApiTest, PostShowsTheOverlayAtOnceAndHidesItOnAnswerOrCancellation)
{
    std::optional<ApiResult<QJsonValue>> outcome;
    Api::post<QJsonValue>(QStringLiteral("v1/test/post"), {}, {}, entity_json::raw, {.showLoading = true}, nullptr,
                          [&](ApiResult<QJsonValue> r) { outcome = std::move(r); });
    // Recorded before any waiting starts, so without a delay option the POST shows its overlay
    // inside the call itself.
    EXPECT_EQ(feedback.events, QStringList{QStringLiteral("show:请稍后...")});
    ASSERT_TRUE(waitFor([&] { return outcome.has_value(); }));
    EXPECT_EQ(feedback.events.last(), QStringLiteral("close"));

    feedback.events.clear();
    // Without the reset the wait for the cancelled request would end at once on the first
    // request's outcome.
    outcome.reset();
    fake.on("POST", QStringLiteral("/Orvex/v1/test/hang"), FakeAnswer::hang());
    auto token = platform::http::makeCancelToken();
    Api::post<QJsonValue>(QStringLiteral("v1/test/hang"), token, {}, entity_json::raw, {.showLoading = true}, nullptr,
                          [&](ApiResult<QJsonValue> r) { outcome = std::move(r); });
    // The earlier POST is already in the list, so one more has to arrive. Cancelling only after
    // that makes sure the request is really under way.
    ASSERT_TRUE(fake.waitForRequests(fake.requests().size() + 1));
    token->cancel(QStringLiteral("page closed"));
    ASSERT_TRUE(waitFor([&] { return outcome.has_value(); }));
    // Api::post hands a cancellation over as a result that is not ok; the Async functions leave
    // their callback uncalled instead, as the next test shows.
    EXPECT_FALSE(outcome->ok()) << "the cancellation reaches the caller";
    EXPECT_EQ(feedback.events, (QStringList{QStringLiteral("show:请稍后..."), QStringLiteral("close")}));
}

// ---- Callbacks -------------------------------------------------------------------------------

TEST_F(ApiTest, CancelledAsyncRequestNeverCallsBack)
{
    // A hanging answer leaves the cancellation as the only thing that can end the request.
    fake.on("GET", QStringLiteral("/Orvex/v1/test/hang"), FakeAnswer::hang());
    auto token = platform::http::makeCancelToken();
    bool called = false;
    Api::getAsync<QJsonValue>(QStringLiteral("v1/test/hang"), token, entity_json::raw, {}, {}, nullptr,
                              [&](const ApiResponse<QJsonValue>&) { called = true; });
    ASSERT_TRUE(fake.waitForRequests(1));
    token->cancel();
    // A callback that must not run cannot be waited for. Instead the test waits until the client
    // has nothing in flight, then runs the pending events once so that a queued callback would
    // still show up.
    ASSERT_TRUE(waitFor([] { return network::Http::client().inFlight() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
    EXPECT_TRUE(feedback.toasts().isEmpty()) << "a cancellation is not shown";
}

TEST_F(ApiTest, CallbackNeverRunsAfterItsContextIsGoneButTheOverlayIsHidden)
{
    fake.on("POST", QStringLiteral("/Orvex/v1/test/post"), FakeAnswer(200, R"({"code":"0","msg":"失败"})").withDelay(200));
    // A bare pointer, because the test itself destroys the context while the request is running.
    auto* controller = new QObject;
    bool called = false;
    Api::postAsync<QJsonValue>(QStringLiteral("v1/test/post"), {}, {}, entity_json::raw, {.showLoading = true},
                               controller, [&](const ApiResponse<QJsonValue>&) { called = true; });
    // The answer is held for 200 ms, so the context is gone well before the callback would be due.
    delete controller;
    // Hiding the overlay must not depend on the context, or it would stay up after the page is
    // gone. The close event also tells the test that the request has finished.
    ASSERT_TRUE(waitFor([&] { return feedback.events.contains(QStringLiteral("close")); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
    EXPECT_TRUE(fake.requests().size() == 1) << "the request itself ran to its end";
}

TEST_F(ApiTest, ThrowingCallbackDoesNotDisturbTheCaller)
{
    bool called = false;
    Api::postAsync<QJsonValue>(QStringLiteral("v1/test/post"), {}, {}, entity_json::raw, {.showLoading = true}, nullptr,
                               [&](const ApiResponse<QJsonValue>&) {
                                   // Set before the throw so that the wait below can see that the
                                   // callback ran.
                                   called = true;
                                   throw std::runtime_error("caller bug");
                               });
    ASSERT_TRUE(waitFor([&] { return called; }));
    // The overlay is closed although the callback threw, and the exception has not escaped into
    // the event loop that waitFor runs.
    EXPECT_EQ(feedback.events.last(), QStringLiteral("close"));
}

} // namespace
