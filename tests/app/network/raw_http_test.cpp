/*
 * Checks RawHttp's post and put against a loopback server: the address used, the body sent, the
 * response handed back and the toast a failure shows. Most tests use the fixture's blocking post()
 * and then look at what the fake server and the feedback recorder have noted. Both belong to the
 * fixture and start fresh with each test, while the client's options outlive it, so the base
 * fixture restores the receive timeout afterwards.
 */
#include "server_fixture.h"

#include <QJsonDocument>
#include <QTemporaryFile>

namespace {

class RawHttpTest : public ServerFixture {
protected:
    // Turns the asynchronous call into a blocking one by running the event loop until the callback
    // has stored its result.
    platform::Result<RawResponse> post(const QString& pathOrUrl, const QVariantMap& body,
                                       const platform::http::Headers& headers = {})
    {
        // The optional tells whether the callback has run; the Result inside tells whether the
        // request succeeded.
        std::optional<platform::Result<RawResponse>> outcome;
        RawHttp::post(pathOrUrl, body, headers, nullptr, [&](platform::Result<RawResponse> r) { outcome = std::move(r); });
        EXPECT_TRUE(waitFor([&] { return outcome.has_value(); }));
        // If the wait runs out, the caller gets an error instead of reading an empty optional, so
        // its own check of ok() fails too.
        return outcome.value_or(platform::Error{QStringLiteral("no outcome")});
    }
};

TEST_F(RawHttpTest, DriveAddressIsUsedUnchangedAndTheJsonBodyDecoded)
{
    fake.on("POST", QStringLiteral("/adrive/v1.0/user/getDriveInfo"), {200, R"({"default_drive_id":"d1"})"});
    const auto result = post(fake.url(QStringLiteral("adrive/v1.0/user/getDriveInfo")), {},
                             {{"Authorization", "Bearer token"}, {"Content-Type", "application/json"}});
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result->status, 200);
    ASSERT_TRUE(result->data.has_value());
    EXPECT_EQ(result->data->value(QStringLiteral("default_drive_id")).toString(), QStringLiteral("d1"));
    const FakeRequest& r = fake.requests().last();
    EXPECT_EQ(r.path, QStringLiteral("/adrive/v1.0/user/getDriveInfo"));
    EXPECT_EQ(r.header("Authorization"), QByteArray("Bearer token"));
    EXPECT_FALSE(hasParam(r, QStringLiteral("deviceId"))) << "no common parameters on the raw client";
    EXPECT_TRUE(feedback.toasts().isEmpty());
}

TEST_F(RawHttpTest, PathIsJoinedToTheServerBase)
{
    // No answer is set for this path, so the fixture's fallback replies. The base comes from the
    // address SetUp gives to network::Http, which the raw client follows.
    ASSERT_TRUE(post(QStringLiteral("v1/vipUserWriter/x"), {}).ok());
    EXPECT_EQ(fake.requests().last().path, QStringLiteral("/Orvex/v1/vipUserWriter/x"));
}

TEST_F(RawHttpTest, NullEntriesOfTheBodyAreNotSent)
{
    ASSERT_TRUE(post(fake.url(QStringLiteral("drive")),
                     {{QStringLiteral("drive_id"), QStringLiteral("d1")},
                      {QStringLiteral("parent_file_id"), QVariant()},
                      {QStringLiteral("limit"), 100}})
                    .ok());
    const QJsonObject sent = QJsonDocument::fromJson(fake.requests().last().body).object();
    // The entry with the invalid QVariant is left out altogether, not sent as null.
    EXPECT_EQ(sent.keys(), (QStringList{QStringLiteral("drive_id"), QStringLiteral("limit")}));
    // toInt() gives 0 for a JSON text, so this also shows that the limit went out as a number.
    EXPECT_EQ(sent.value(QStringLiteral("limit")).toInt(), 100);
}

TEST_F(RawHttpTest, AnswerThatIsNoJsonObjectKeepsItsStatusWithoutData)
{
    fake.on("POST", QStringLiteral("/drive"), {200, "plain text"});
    const auto result = post(fake.url(QStringLiteral("drive")), {});
    ASSERT_TRUE(result.ok());
    // An ok result does not promise data: callers have to test the optional before they read it.
    EXPECT_FALSE(result->data.has_value());
}

TEST_F(RawHttpTest, FailuresAreReportedAsFailuresWithTheirToast)
{
    struct Case {
        const char* name;
        FakeAnswer answer;
        int receiveTimeoutMs;
        QString text;
    };
    // An error status counts as a failure even when its body is valid JSON, as in the first row.
    // Only the hanging answer gets a short timeout, 200 ms, so that the test need not wait for the
    // normal one.
    const Case cases[] = {
        {"status 401", {401, R"({"code":"AccessTokenInvalid"})"}, RawHttp::kReceiveTimeoutMs, QStringLiteral("服务器请求异常")},
        {"status 500", {500}, RawHttp::kReceiveTimeoutMs, QStringLiteral("服务器请求异常")},
        {"no answer", FakeAnswer::hang(), 200, QStringLiteral("服务器响应超时，请稍后重试")},
    };
    for (const Case& c : cases) {
        fake.on("POST", QStringLiteral("/drive"), c.answer);
        // The options belong to the shared client and last beyond the request, so each row sets
        // its own value.
        RawHttp::client().options().receiveTimeoutMs = c.receiveTimeoutMs;
        // The recorder keeps adding events, and the exact comparison below would otherwise see the
        // toasts of earlier rows.
        feedback.events.clear();
        const auto result = post(fake.url(QStringLiteral("drive")), {});
        ASSERT_FALSE(result.ok()) << c.name << ": a failure is not passed off as an answer";
        EXPECT_EQ(result.error(), c.text) << c.name;
        EXPECT_EQ(feedback.toasts(), QStringList{QStringLiteral("error:") + c.text}) << c.name;
    }
}

TEST_F(RawHttpTest, PutStreamsTheFileWithProgress)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    const QByteArray content(64 * 1024, 'z');
    file.write(content);
    // put() receives only the file's name, so the bytes must have left this object's buffer before
    // the upload reads them.
    file.flush();
    fake.on("PUT", QStringLiteral("/upload/part1"), {200});

    qint64 lastSent = 0;
    qint64 lastTotal = 0;
    std::optional<platform::Result<RawResponse>> outcome;
    // The query is part of the address sent, while the fake's answer is registered under the path
    // alone.
    RawHttp::put(fake.url(QStringLiteral("upload/part1?sig=abc")), file.fileName(),
                 {{"Content-Length", QByteArray::number(content.size())}},
                 [&](qint64 sent, qint64 total) {
                     lastSent = sent;
                     lastTotal = total;
                 },
                 nullptr, [&](platform::Result<RawResponse> r) { outcome = std::move(r); });
    ASSERT_TRUE(waitFor([&] { return outcome.has_value(); }));
    ASSERT_TRUE(outcome->ok());
    EXPECT_EQ(outcome->value().status, 200);
    EXPECT_EQ(fake.requests().last().method, QByteArray("PUT"));
    EXPECT_EQ(fake.requests().last().body, content);
    // The last progress report must reach the end: 65536 of 65536 bytes.
    EXPECT_EQ(lastSent, content.size());
    EXPECT_EQ(lastTotal, content.size());
}

TEST_F(RawHttpTest, CallbackNeverRunsAfterItsContextIsGone)
{
    // The delay keeps the answer back until the controller has been deleted.
    fake.on("POST", QStringLiteral("/drive"), FakeAnswer(500).withDelay(100));
    auto* controller = new QObject;
    bool called = false;
    RawHttp::post(fake.url(QStringLiteral("drive")), {}, {}, controller, [&](platform::Result<RawResponse>) { called = true; });
    delete controller;
    // The toast marks the moment the failure was handled; it appears although the context is gone.
    ASSERT_TRUE(waitFor([&] { return !feedback.toasts().isEmpty(); }));
    // One more round of events gives a queued callback the chance to run before the check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

} // namespace
