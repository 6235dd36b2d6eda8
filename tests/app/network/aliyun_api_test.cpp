/*
 * Exercises the drive client against a loopback fake server: what goes over the wire, how answers
 * and failures become envelopes, repeats after status 429, upload, QR status and the calls to the
 * application's own server. A test registers or queues answers on the fake, starts an asynchronous
 * call, waits for its callback, then reads the recorded requests and the feedback events. await()
 * returns what a single completion callback was given, while waitFor() polls a condition for calls
 * that do not fit that shape. The closing tests cover keeping the token out of logs and toasts,
 * and reading and writing records.
 */
#include "drive_fixture.h"

#include <QTemporaryFile>

namespace {

// The tail "token-as-stored" is what the credentials test searches for in log lines and feedback
// events, so the two have to change together.
const QString kToken = QStringLiteral("eyJhbGciOi.token-as-stored");

class AliYunApiTest : public DriveFixture {};

// ---- Requests ---------------------------------------------------------------------------------

TEST_F(AliYunApiTest, DrivePostsCarryTheirPathHeadersAndBody)
{
    // One answer serves the whole table, since this test looks at the requests and not at the
    // records they return.
    fake.setFallback({200, R"({"ok":true})"});
    struct Case {
        const char* name;
        // Taking a plain callback hides the different response types of the calls, so that one
        // table can hold them.
        std::function<void(std::function<void()>)> call;
        QString path;
        QJsonObject body;
    };
    // Adapts a plain callback to whichever response type a call delivers. finished is captured by
    // value because the answer arrives after the row's lambda has returned.
    auto done = [](std::function<void()> finished) { return [finished](const auto&) { finished(); }; };
    // Bodies are compared as whole objects, so extra keys fail as well as absent ones. The first
    // page therefore must not send an empty marker, while the next page, asked for with m2, must
    // send it.
    const Case cases[] = {
        {"getDriveInfo", [&](auto f) { AliYunApi::getDriveInfo(kToken, nullptr, done(f)); },
         QStringLiteral("/adrive/v1.0/user/getDriveInfo"), {}},
        {"list, first page",
         [&](auto f) { AliYunApi::list(kToken, QStringLiteral("d1"), 50, QString(), QStringLiteral("p1"), nullptr, done(f)); },
         QStringLiteral("/adrive/v1.0/openFile/list"),
         {{"drive_id", "d1"}, {"parent_file_id", "p1"}, {"limit", 50}, {"type", "file"},
          {"order_by", "created_at"}, {"order_direction", "DESC"}}},
        {"list, next page",
         [&](auto f) { AliYunApi::list(kToken, QStringLiteral("d1"), 100, QStringLiteral("m2"), QStringLiteral("p1"), nullptr, done(f)); },
         QStringLiteral("/adrive/v1.0/openFile/list"),
         {{"drive_id", "d1"}, {"parent_file_id", "p1"}, {"limit", 100}, {"type", "file"}, {"marker", "m2"},
          {"order_by", "created_at"}, {"order_direction", "DESC"}}},
        {"create",
         [&](auto f) { AliYunApi::create(kToken, QStringLiteral("d1"), QStringLiteral("backups"), QStringLiteral("root"), QStringLiteral("folder"), nullptr, done(f)); },
         QStringLiteral("/adrive/v1.0/openFile/create"),
         {{"drive_id", "d1"}, {"parent_file_id", "root"}, {"name", "backups"}, {"type", "folder"},
          {"check_name_mode", "refuse"}}},
        {"complete",
         [&](auto f) { AliYunApi::complete(kToken, QStringLiteral("d1"), QStringLiteral("f1"), QStringLiteral("u1"), nullptr, done(f)); },
         QStringLiteral("/adrive/v1.0/openFile/complete"), {{"drive_id", "d1"}, {"file_id", "f1"}, {"upload_id", "u1"}}},
        {"getDownloadUrl",
         [&](auto f) { AliYunApi::getDownloadUrl(kToken, QStringLiteral("d1"), QStringLiteral("f1"), nullptr, done(f)); },
         QStringLiteral("/adrive/v1.0/openFile/getDownloadUrl"), {{"drive_id", "d1"}, {"file_id", "f1"}}},
        {"delete",
         [&](auto f) { AliYunApi::deleteFile(kToken, QStringLiteral("d1"), QStringLiteral("f1"), nullptr, done(f)); },
         QStringLiteral("/adrive/v1.0/openFile/delete"), {{"drive_id", "d1"}, {"file_id", "f1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool finished = false;
        c.call([&] { finished = true; });
        // Fatal on purpose: the checks below read the last recorded request, which could still be
        // the previous row's if this call got no answer.
        ASSERT_TRUE(waitFor([&] { return finished; }));
        const FakeRequest& r = fake.requests().last();
        EXPECT_EQ(r.method, QByteArray("POST"));
        EXPECT_EQ(r.path, c.path);
        EXPECT_EQ(r.header("Authorization"), kToken.toUtf8()) << "sent exactly as stored, no scheme word added";
        EXPECT_EQ(r.header("Content-Type"), QByteArray("application/json;charset=UTF-8"));
        EXPECT_EQ(bodyOf(r), c.body);
        if (c.body.contains(QStringLiteral("limit"))) {
            EXPECT_TRUE(bodyOf(r).value(QStringLiteral("limit")).isDouble()) << "the limit is a JSON number";
        }
    }
}

TEST_F(AliYunApiTest, AnswersBecomeEnvelopesOfTheirRecords)
{
    // The size is sent as the text "1536" on purpose, to go through the lenient number reading.
    fake.on("POST", QStringLiteral("/adrive/v1.0/openFile/list"),
            {200, R"({"items":[{"file_id":"f1","name":"2024_01_02_03_04_05.zip","size":"1536",)"
                  R"("created_at":"2024-01-02T03:04:05.000Z"}],"next_marker":"m2"})"});
    const auto page = await<ApiResponse<ListEntity>>([&](auto done) {
        AliYunApi::list(kToken, QStringLiteral("d1"), 2, QString(), QStringLiteral("p1"), nullptr, done);
    });
    // The drive's answer has neither code nor msg, so the client supplies "1" and "ok" itself.
    EXPECT_EQ(page.code, QStringLiteral("1"));
    EXPECT_EQ(page.msg, QStringLiteral("ok"));
    ASSERT_TRUE(page.data && page.data->items);
    ASSERT_EQ(page.data->items->size(), 1);
    EXPECT_EQ(page.data->items->first().size, 1536) << "an integer sent as text reads as a number";
    EXPECT_EQ(page.data->next_marker, QStringLiteral("m2"));
    EXPECT_TRUE(feedback.toasts().isEmpty());
}

TEST_F(AliYunApiTest, FailuresGiveCodeZeroAndThePartsToasts)
{
    struct Case {
        const char* name;
        bool driveInfo; // else getDownloadUrl
        FakeAnswer answer;
        QString msg;
        QStringList toasts;
    };
    // The two calls word their failures differently. Drive info has one message for a bad status
    // and another for an unreadable body, and its toast for status 500 differs from its message.
    // getDownloadUrl gives the same message for both of its rows but raises a toast for the body
    // alone, staying quiet on 204. Its body [1,2] is valid JSON, yet it is refused because it is
    // not an object.
    const Case cases[] = {
        {"drive info, status 500", true, {500}, QStringLiteral("请求异常，请检查网络"),
         {QStringLiteral("error:服务器请求异常")}},
        {"drive info, not JSON", true, {200, "<html>"}, QStringLiteral("数据异常，请重试"),
         {QStringLiteral("toast:数据异常，请重试")}},
        {"download address, not JSON", false, {200, "[1,2]"}, QStringLiteral("请求异常，请检查网络"),
         {QStringLiteral("toast:请求异常，请检查网络")}},
        {"download address, status 204", false, {204}, QStringLiteral("请求异常，请检查网络"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Events pile up across rows, and the checks on the first event, the close count and the
        // toasts need this row's alone.
        feedback.events.clear();
        fake.enqueue(c.answer);
        // The branches await different entity types, so code and message are copied out for the
        // shared checks at the end.
        std::optional<QString> code;
        std::optional<QString> msg;
        if (c.driveInfo) {
            const auto r = await<ApiResponse<GetDriveInfoEntity>>([&](auto done) { AliYunApi::getDriveInfo(kToken, nullptr, done); });
            code = r.code;
            msg = r.msg;
            EXPECT_FALSE(r.data.has_value());
            EXPECT_EQ(feedback.events.first(), QStringLiteral("show:请稍后..."));
            // Exactly one close has to match the one show, on the failure path too.
            EXPECT_EQ(feedback.events.count(QStringLiteral("close")), 1) << "the overlay is hidden once the answer is in";
        } else {
            const auto r = await<ApiResponse<GetDownloadUrlEntity>>([&](auto done) {
                AliYunApi::getDownloadUrl(kToken, QStringLiteral("d"), QStringLiteral("f"), nullptr, done);
            });
            code = r.code;
            msg = r.msg;
        }
        EXPECT_EQ(code, QStringLiteral("0"));
        EXPECT_EQ(msg, c.msg);
        EXPECT_EQ(feedback.toasts(), c.toasts);
    }
}

// ---- Too many requests ------------------------------------------------------------------------

TEST_F(AliYunApiTest, RetryDelayDoublesHonoursTheDriveAndIsBounded)
{
    // The delays in the table follow from these values, so the test sets them itself.
    // retryPolicy() returns a reference, and the assignment changes the policy that retryDelayMs()
    // reads.
    AliYunApi::retryPolicy() = {.maxRetries = 4, .firstDelayMs = 500, .maxDelayMs = 30000};
    struct Case {
        const char* name;
        // Counts from zero: 0 stands for the first repeat.
        int retry;
        // The wait the drive asked for, in milliseconds; 0 means that it named none.
        qint64 retryAfter;
        // None means giving up instead of waiting.
        std::optional<int> delay;
    };
    // The back-off is 500 doubled once per earlier repeat, so retry 2 gives 500 × 2 × 2 = 2000 and
    // retry 3 gives 4000. The longer of back-off and requested wait is used, the latter with 1
    // added: 1200 becomes 1201, while 10 loses to 4000. A request for 60000 exceeds the limit of
    // 30000 and gives none instead of a shortened wait. Retry 4 has reached maxRetries.
    const Case cases[] = {
        {"first repeat, no header", 0, 0, 500},
        {"third repeat doubles twice", 2, 0, 2000},
        {"the drive asks for longer", 0, 1200, 1201},
        {"the drive asks for less than the back-off", 3, 10, 4000},
        {"the drive asks for longer than we wait", 0, 60000, std::nullopt},
        {"out of repeats", 4, 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AliYunApi::retryDelayMs(c.retry, c.retryAfter), c.delay) << c.name;
}

TEST_F(AliYunApiTest, TooManyRequestsIsWaitedOutAndAskedAgainWithTheSameCall)
{
    // Queued answers are used up in order: a refusal with a wait of 30, a refusal with an
    // unreadable wait, then success.
    fake.enqueue(FakeAnswer(429, R"({"code":"TooManyRequests"})").withHeader("x-retry-after", "30"));
    // An unreadable wait must not end the repeats; the third request is still expected.
    fake.enqueue(FakeAnswer(429).withHeader("x-retry-after", "junk"));
    fake.enqueue({200, R"({"file_id":"f9","upload_id":"u9","exist":false})"});
    QElapsedTimer clock;
    clock.start();
    const auto r = await<ApiResponse<CreateEntity>>([&](auto done) {
        AliYunApi::create(kToken, QStringLiteral("d1"), QStringLiteral("a.zip"), QStringLiteral("p"), QStringLiteral("file"),
                          nullptr, done);
    });
    // The header's 30 plus the 1 that retryDelayMs() adds gives the lower bound of 31. There is no
    // upper bound, because the second delay and a slow machine add to it.
    EXPECT_GE(clock.elapsed(), 31) << "the drive's own wait is honoured";
    EXPECT_TRUE(r.isSuccess());
    ASSERT_EQ(fake.requests().size(), 3);
    // Compares the last attempt with the first: a repeat has to send the original body and the
    // token again.
    EXPECT_EQ(fake.requests()[2].body, fake.requests()[0].body);
    EXPECT_EQ(fake.requests()[2].header("Authorization"), kToken.toUtf8());
    EXPECT_TRUE(feedback.toasts().isEmpty()) << "a 429 that passes shows nothing";
}

TEST_F(AliYunApiTest, TooManyRequestsWithoutEndFailsAfterTheBoundWithOneToast)
{
    // Registered with on() instead of queued, so the path keeps refusing however often it is
    // asked.
    fake.on("POST", QStringLiteral("/adrive/v1.0/openFile/complete"), FakeAnswer(429));
    const auto r = await<ApiResponse<CompleteEntity>>([&](auto done) {
        AliYunApi::complete(kToken, QStringLiteral("d"), QStringLiteral("f"), QStringLiteral("u"), nullptr, done);
    });
    EXPECT_EQ(r.code, QStringLiteral("0"));
    EXPECT_EQ(r.msg, AliYunApi::kFailedMsg);
    // The first attempt plus its repeats: with maxRetries at 4 this would be 5 requests. The
    // single toast below shows that the refusals in between are not reported one by one.
    EXPECT_EQ(fake.requests().size(), 1 + AliYunApi::retryPolicy().maxRetries);
    EXPECT_EQ(feedback.toasts(), QStringList{QStringLiteral("error:") + AliYunApi::kTooManyRequestsMsg});
}

// ---- Upload -----------------------------------------------------------------------------------

TEST_F(AliYunApiTest, PutStreamsTheFileWithOnlyContentLengthOfItsOwn)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    QByteArray content;
    // A running alphabet instead of one repeated byte, so that swapped or shifted stretches show
    // up when the received body is compared.
    for (int i = 0; i < 300000; ++i)
        content.append(char('a' + i % 26));
    file.write(content);
    // putFile() is given the name and not this object, so the buffered bytes must be written out
    // before it reads the file.
    file.flush();

    struct Case {
        const char* name;
        FakeAnswer answer;
        bool sent;
    };
    const Case cases[] = {
        {"status 200", {200}, true},
        {"status 201 is no success for the drive", {201}, false},
        {"status 403", {403, "<Error>SignatureDoesNotMatch</Error>"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Registering the same path again replaces the previous row's answer.
        fake.on("PUT", QStringLiteral("/upload/part1"), c.answer);
        // No byte count can be -1, so a progress callback that is not called fails the checks
        // below.
        qint64 lastSent = -1;
        qint64 lastTotal = -1;
        const bool sent = await<bool>([&](auto done) {
            // The fake is registered for the path alone; the signature travels in the query.
            AliYunApi::putFile(file.fileName(), [&](qint64 s, qint64 t) { lastSent = s; lastTotal = t; },
                               fake.url(QStringLiteral("upload/part1?x-oss-signature=abc")), nullptr, done);
        });
        EXPECT_EQ(sent, c.sent);
        const FakeRequest& r = fake.requests().last();
        EXPECT_EQ(r.method, QByteArray("PUT"));
        EXPECT_EQ(r.body, content);
        EXPECT_EQ(r.header("Content-Length"), QByteArray::number(content.size()));
        // The address carries its own signature, so the account token must not go along with it.
        EXPECT_TRUE(r.header("Authorization").isEmpty());
        EXPECT_TRUE(r.header("Content-Type").isEmpty()) << "the signed address was made for no content type";
        // Progress counts bytes sent and says nothing about acceptance: the refused rows also end
        // at 300000 of 300000.
        EXPECT_EQ(lastSent, content.size());
        EXPECT_EQ(lastTotal, content.size());
    }
}

// ---- QR status --------------------------------------------------------------------------------

TEST_F(AliYunApiTest, QrStatusHandsOverAcceptedAnswersAndReportsFailuresWithoutTheAddress)
{
    struct Case {
        const char* name;
        FakeAnswer answer;
        bool result;
        // Compared just for rows that expect an answer, so the 0 of the failing row has no
        // meaning.
        int status;
        // Whether data holds a parsed JSON object.
        bool json;
        QString error;
    };
    // An array body and an empty 204 still reach the answer callback, with data left empty, so a
    // caller has to check data before using it. Status 500 goes to the error callback instead.
    const Case cases[] = {
        {"waiting", {200, R"({"status":"WaitLogin"})"}, true, 200, true, {}},
        {"no JSON object", {200, "[]"}, true, 200, false, {}},
        {"no content", {204}, true, 204, false, {}},
        {"server error", {500}, false, 0, false, QStringLiteral("服务器异常")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.on("GET", QStringLiteral("/oauth/qrcode/sid-1/status"), c.answer);
        // Answer and failure arrive through separate callbacks, so the wait below ends when either
        // of these is filled.
        std::optional<RawResponse> result;
        std::optional<QString> error;
        AliYunApi::getAliDiskQrcodeStatus([&](const RawResponse& r) { result = r; }, platform::http::makeCancelToken(),
                                          [&](const QString& e) { error = e; }, QStringLiteral("sid-1"), nullptr);
        ASSERT_TRUE(waitFor([&] { return result || error; }));
        EXPECT_EQ(result.has_value(), c.result);
        // The wait has ensured that one of the two is set, so error can be dereferenced in the
        // other branch.
        if (result) {
            EXPECT_EQ(result->status, c.status);
            EXPECT_EQ(result->data.has_value(), c.json);
        } else {
            EXPECT_EQ(*error, c.error);
            // The fake listens on this host, so finding it in the text would mean that the
            // request's address had been passed on.
            EXPECT_FALSE(error->contains(QStringLiteral("127.0.0.1")));
        }
    }
}

TEST_F(AliYunApiTest, QrStatusCancelledByItsTokenSaysCancelled)
{
    // The fake takes the request but does not answer, which leaves the cancellation to end the
    // call.
    fake.on("GET", QStringLiteral("/oauth/qrcode/s/status"), FakeAnswer::hang());
    auto token = platform::http::makeCancelToken();
    std::optional<QString> error;
    AliYunApi::getAliDiskQrcodeStatus([](const RawResponse&) { ADD_FAILURE() << "no answer expected"; }, token,
                                      [&](const QString& e) { error = e; }, QStringLiteral("s"), nullptr);
    // Cancelling before the request has arrived would test a call that was not yet under way.
    ASSERT_TRUE(fake.waitForRequests(1));
    token->cancel(QStringLiteral("dialog closed"));
    ASSERT_TRUE(waitFor([&] { return error.has_value(); }));
    EXPECT_TRUE(error->contains(QStringLiteral("cancelled")));
}

// ---- The application's server -----------------------------------------------------------------

TEST_F(AliYunApiTest, ServerCallsSendTheirFormsAndReadTheirRecords)
{
    // Stored first because the call takes no user id; the form is filled from the account.
    ASSERT_TRUE(AccountUtils::setUserId(QStringLiteral("u7")).ok());
    fake.on("POST", QStringLiteral("/Orvex/v1/vipUserWriter/getAliYunDiskAuthQrCode"),
            {200, R"({"code":"1","msg":"ok","data":{"qrCodeUrl":"https://qr/x.png","sid":"s1"}})"});
    const auto qr = await<ApiResponse<AliYunDiskAuthQrCodeEntity>>([&](auto done) {
        AliYunApi::getAliYunDiskQrCode(done, platform::http::makeCancelToken(), nullptr);
    });
    ASSERT_TRUE(qr.data);
    EXPECT_EQ(qr.data->qrCodeUrl, QStringLiteral("https://qr/x.png"));
    EXPECT_EQ(qr.data->sid, QStringLiteral("s1"));
    const FakeRequest& q = fake.requests().last();
    EXPECT_EQ(param(q, QStringLiteral("appType")), QStringLiteral("Pennova"));
    EXPECT_EQ(param(q, QStringLiteral("userId")), QStringLiteral("u7"));
    EXPECT_EQ(param(q, QStringLiteral("pcDeviceId")), AccountUtils::getDeviceId());
    EXPECT_EQ(param(q, QStringLiteral("platform")), network::Http::globalParams().value(QStringLiteral("platform")).toString())
        << "the common parameters win over a field of the same name";
    EXPECT_TRUE(hasParam(q, QStringLiteral("versionCode")));
    ASSERT_FALSE(feedback.events.isEmpty());
    EXPECT_TRUE(feedback.events.first().startsWith(QLatin1String("show:"))) << "the overlay shows at once";

    fake.on("POST", QStringLiteral("/Orvex/v1/vipUserWriter/aliYunDiskAuth"),
            {200, R"({"code":"1","data":{"access_token":"at","refresh_token":"rt","expires_in":"7200"}})"});
    const auto auth = await<ApiResponse<AliYunDiskAuthEntity>>([&](auto done) {
        AliYunApi::aliYunDiskAuth(done, QStringLiteral("code-9"), nullptr);
    });
    ASSERT_TRUE(auth.data);
    EXPECT_EQ(auth.data->access_token, QStringLiteral("at"));
    // Sent as the text "7200" and read as a number.
    EXPECT_EQ(auth.data->expires_in, 7200);
    const FakeRequest& a = fake.requests().last();
    // grant_type tells the two uses of the authorisation call apart. The first exchange sends the
    // code and no refresh token; the renewal below sends the refresh token and no code.
    EXPECT_EQ(param(a, QStringLiteral("grant_type")), QStringLiteral("authorization_code"));
    EXPECT_EQ(param(a, QStringLiteral("code")), QStringLiteral("code-9"));
    EXPECT_FALSE(hasParam(a, QStringLiteral("refresh_token")));

    // Emptied so that the final check covers the renewal alone and not the overlays of the two
    // calls above.
    feedback.events.clear();
    // The renewal delivers an ApiResult and not an envelope, so success is read with ok().
    const auto renewed = await<network::ApiResult<AliYunDiskAuthEntity>>([&](auto done) {
        AliYunApi::aliYunDiskAuthSync(QStringLiteral("rt"), nullptr, done);
    });
    ASSERT_TRUE(renewed.ok());
    const FakeRequest& s = fake.requests().last();
    EXPECT_EQ(param(s, QStringLiteral("grant_type")), QStringLiteral("refresh_token"));
    EXPECT_EQ(param(s, QStringLiteral("refresh_token")), QStringLiteral("rt"));
    EXPECT_FALSE(hasParam(s, QStringLiteral("code")));
    EXPECT_TRUE(feedback.events.isEmpty()) << "a renewal shows no overlay";
}

// ---- Credentials ------------------------------------------------------------------------------

QStringList* capturedLog = nullptr;
// Qt takes a plain function pointer as its message handler, which cannot capture the test's list,
// so the list is reached through capturedLog. While that pointer is null, messages are dropped.
void captureMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (capturedLog)
        capturedLog->append(message);
}

TEST_F(AliYunApiTest, TokensNeverReachTheLogOrTheToasts)
{
    QStringList log;
    capturedLog = &log;
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    // The body repeats the token, so a client that logged or toasted the raw text of a failed
    // answer would be caught. The 401 queued next covers refused credentials.
    fake.enqueue({500, "token echoed: " + kToken.toUtf8()});
    fake.enqueue({401, R"({"code":"AccessTokenInvalid"})"});
    const auto a = await<ApiResponse<GetDriveInfoEntity>>([&](auto done) { AliYunApi::getDriveInfo(kToken, nullptr, done); });
    const auto b = await<ApiResponse<DeleteEntity>>([&](auto done) {
        AliYunApi::deleteFile(kToken, QStringLiteral("d"), QStringLiteral("f"), nullptr, done);
    });
    qInstallMessageHandler(previous);
    // The list is local to this test, so the file-level pointer to it must not outlive it.
    capturedLog = nullptr;
    EXPECT_FALSE(a.isSuccess());
    EXPECT_FALSE(b.isSuccess());
    // Searches the whole event list, which also takes in overlay texts. Looking for the token's
    // tail finds it even where its beginning was cut off.
    for (const QString& line : log + feedback.events)
        EXPECT_FALSE(line.contains(QStringLiteral("token-as-stored"))) << line.toStdString();
}

// ---- Records ----------------------------------------------------------------------------------

TEST(AliYunRecords, ReadLenientlyAndWriteTheirKeysInOrder)
{
    // The flags come as the text "true", the number 1 and the text "0", and the part number as
    // text, to show that these forms are accepted.
    const CreateEntity created = CreateEntity::fromJson(QJsonDocument::fromJson(
        R"({"file_id":"f","exist":"true","available":1,"rapid_upload":"0",
            "part_info_list":[{"part_number":"1","part_size":10,"upload_url":"https://u"}]})").object());
    EXPECT_EQ(created.exist, true);
    EXPECT_EQ(created.available, true);
    EXPECT_EQ(created.rapid_upload, false);
    ASSERT_TRUE(created.part_info_list);
    EXPECT_EQ(created.part_info_list->first().part_number, 1);
    EXPECT_EQ(created.part_info_list->first().upload_url, QStringLiteral("https://u"));
    // The record's own order is checked before the conversion below, because QJsonObject sorts its
    // keys. Fields that the input lacked, such as drive_id and status, are listed as well.
    EXPECT_EQ(created.toJson().keys(),
              (QStringList{"drive_id", "file_id", "status", "parent_file_id", "upload_id", "file_name", "available",
                           "exist", "rapid_upload", "part_info_list"}));
    const QJsonObject written = created.toJson().toJsonObject();
    EXPECT_EQ(written.value(QStringLiteral("exist")), QJsonValue(true)) << "flags are written as true or false";
    // A field without a value is written as null instead of being left out.
    EXPECT_EQ(written.value(QStringLiteral("status")), QJsonValue(QJsonValue::Null));
    EXPECT_EQ(CreateEntity::fromJson(written).part_info_list->first().part_size, 10) << "round trip";

    const ListEntity empty = ListEntity::fromJson({});
    EXPECT_FALSE(empty.items.has_value()) << "a list answer without items leaves the list none";
    EXPECT_FALSE(empty.next_marker.has_value());
    // An explicit null reads like an absent key; both differ from an empty list.
    EXPECT_EQ(ListEntity::fromJson(QJsonDocument::fromJson(R"({"items":null})").object()).items, std::nullopt);

    const ItemsEntity item = ItemsEntity::fromJson(QJsonDocument::fromJson(
        R"({"file_id":"f1","name":"n.zip","size":"12ab","url":"https://h/p?signature=SECRET"})").object());
    // The leading digits of "12ab" must not be taken as 12.
    EXPECT_FALSE(item.size.has_value()) << "unreadable text gives none";
    EXPECT_EQ(item.toString(), QStringLiteral("ItemsEntity{file_id: f1, name: n.zip, size: null, url: https://h/p}"))
        << "the debug form never shows a signed address's query";
    GetDriveInfoEntity drive;
    drive.default_drive_id = QStringLiteral("9");
    // Unset fields print as nothing after the colon here, whereas ItemsEntity prints null for its
    // unset size.
    EXPECT_EQ(drive.toString(),
              QStringLiteral("GetDriveInfoEntity{default_drive_id: 9, resource_drive_id: , backup_drive_id: }"));
}

} // namespace
