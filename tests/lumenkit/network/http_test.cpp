/*
 * Runs the HTTP client and the file download against a local fake server, mostly to pin
 * cancelling. A token made with a group name is filed under that name when a request uses it, and
 * closing the group cancels what is still live there. Outcomes arrive through the event loop, so
 * the tests wait for callbacks after each cancel or answer. The download tests check which file
 * name is used, what is saved, and that a broken transfer leaves nothing behind.
 */
#include "lumenkit/network/cancel_token_group.h"
#include "lumenkit/network/file_preview_http.h"
#include "lumenkit/network/http.h"

#include "support/http_fake.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using platform::http::HttpError;
using platform::http::Outcome;

namespace {

// Members are destroyed in reverse order, so the callback context goes first and the fake server
// last, after the client that talks to it.
class LibraryHttp : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Groups belong to the class and not to one Http object. Closing them here ends requests
        // that a failed test left hanging, before the members are destroyed.
        for (const char* g : {"PageA", "PageB", "Empty", Http::kDefaultGroup})
            Http::closeByGroup(g);
    }
    HttpFake fake;
    Http http;
    QObject context;
};

} // namespace

TEST(CancelTokenExTest, NamedTokensCarryTheirGroup)
{
    // Only a token made with a name has a group; one made without a name, or by the platform layer
    // directly, answers null.
    EXPECT_TRUE(CancelTokenEx::groupName(CancelTokenEx::get()).isNull());
    EXPECT_EQ(CancelTokenEx::groupName(CancelTokenEx::get("BookDetailController")), "BookDetailController");
    EXPECT_TRUE(CancelTokenEx::groupName(platform::http::makeCancelToken()).isNull());
}

TEST_F(LibraryHttp, CloseByGroupCancelsOnlyWhatIsStillLiveAndForgetsTheGroup)
{
    fake.on("GET", "/hang", FakeAnswer::hang());
    auto first = CancelTokenEx::get("PageA");
    auto second = CancelTokenEx::get("PageA");
    auto other = CancelTokenEx::get("PageB");
    std::vector<Outcome> outcomes;
    auto collect = [&](const Outcome& o) { outcomes.push_back(o); };
    http.rawRequest(fake.url("/hang"), first, {}, &context, collect);
    http.rawRequest(fake.url("/hang"), second, {}, &context, collect);
    http.rawRequest(fake.url("/hang"), other, {}, &context, collect);
    // All three requests must have reached the server before anything is cancelled, or the test
    // would not show that requests in flight are stopped.
    ASSERT_TRUE(fake.waitForRequests(3));
    EXPECT_EQ(Http::tokensOf("PageA").size(), 2);

    // Cancelled just before the group is closed, with no event loop turn between, so closeByGroup
    // meets a token that already has a reason and must not overwrite it.
    first->cancel("by the caller");
    Http::closeByGroup("PageA");
    EXPECT_EQ(first->reason(), "by the caller") << "an already cancelled token keeps its reason";
    EXPECT_EQ(second->reason(), "close group:PageA");
    EXPECT_FALSE(Http::hasGroup("PageA"));
    // Two outcomes and not three: the request of "PageB" is still hanging, which the checks below
    // confirm.
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcomes.size() == 2; }, 5000));
    for (const auto& o : outcomes)
        EXPECT_TRUE(o.error.isCancel());
    EXPECT_FALSE(other->isCancelled());
    EXPECT_TRUE(Http::hasGroup("PageB"));
    // Ends the third request and waits for it, because its callback writes to a local vector that
    // is gone after this test.
    Http::closeByGroup("PageB");
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcomes.size() == 3; }, 5000));
}

TEST_F(LibraryHttp, FinishedRequestsLeaveAnEmptyGroupAndUnknownNamesDoNothing)
{
    fake.on("GET", "/ok", FakeAnswer(200, "x"));
    bool done = false;
    http.rawRequest(fake.url("/ok"), CancelTokenEx::get("Empty"), {{"a", 1}}, &context,
                    [&](const Outcome& o) { done = o.ok(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    // A finished request takes its token out but leaves the group's entry, so hasGroup and
    // tokensOf answer differently here.
    EXPECT_TRUE(Http::hasGroup("Empty"));
    EXPECT_TRUE(Http::tokensOf("Empty").isEmpty());
    Http::closeByGroup("Empty");
    EXPECT_TRUE(Http::hasGroup("Empty")) << "an empty group keeps its entry";
    // Closing a name that was never used must not create an entry for it as a side effect.
    Http::closeByGroup("NeverFiled");
    EXPECT_FALSE(Http::hasGroup("NeverFiled"));
}

TEST_F(LibraryHttp, RequestsWithoutATokenCanBeCancelledByTheDefaultGroup)
{
    fake.on("GET", "/hang", FakeAnswer::hang());
    std::optional<Outcome> outcome;
    // With no token given the client makes one itself and files it under the default group, which
    // is the only handle for cancelling this request.
    http.rawRequest(fake.url("/hang"), nullptr, {}, &context, [&](const Outcome& o) { outcome = o; });
    ASSERT_TRUE(fake.waitForRequests(1));
    EXPECT_EQ(Http::tokensOf(Http::kDefaultGroup).size(), 1);
    Http::closeByGroup(Http::kDefaultGroup);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 5000));
    EXPECT_TRUE(outcome->error.isCancel());
}

TEST(HttpDefaults, FileServerClientHasTheDefaultTimeoutAndAddress)
{
    EXPECT_EQ(Http::getDefOptions().connectTimeoutMs, 20000);
    EXPECT_EQ(Http::getDefOptions().receiveTimeoutMs, 0);
    auto client = Http::withDefault({std::make_shared<LoggerInterceptorsWrapper>()});
    EXPECT_EQ(client->client().options().baseUrl.port(), 8089);
    EXPECT_EQ(client->client().options().baseUrl.path(), "/");
    // The one interceptor passed in is the only one; withDefault adds none of its own.
    EXPECT_EQ(client->client().interceptors().size(), 1u);
}

TEST(FilePreviewHttpNames, ServerNamesAreReducedToAPlainFileName)
{
    struct Row { const char* in; const char* out; };
    // Only the part after the last separator is kept, and both slash and backslash count on every
    // platform: "..\\..\\win.ini" gives "win.ini". What remains must be a real name, so "dir/",
    // which leaves nothing, and the dot names give no value.
    for (const Row row : {Row{"a.ttf", "a.ttf"}, Row{"../../etc/passwd", "passwd"}, Row{"/abs/x.ttf", "x.ttf"},
                          Row{"..\\..\\win.ini", "win.ini"}, Row{"..", nullptr}, Row{"dir/", nullptr},
                          Row{"", nullptr}, Row{".", nullptr}}) {
        const auto got = FilePreviewHttp::safeFileName(row.in);
        if (row.out) {
            ASSERT_TRUE(got.has_value()) << row.in;
            EXPECT_EQ(*got, row.out) << row.in;
        } else {
            EXPECT_FALSE(got.has_value()) << row.in;
        }
    }
}

TEST(FilePreviewHttpDownload, SavesToFolderPlusNameOn200AndNullOnOtherSuccess)
{
    HttpFake fake;
    QTemporaryDir dir;
    QObject context;
    fake.on("GET", "/a.ttf", FakeAnswer(200, "font"));
    fake.on("GET", "/none", FakeAnswer(204, ""));
    fake.on("GET", "/gone", FakeAnswer(404, ""));
    // Ends in a separator because the name is simply appended: the expected result is this text
    // followed by "a.ttf".
    const QString folder = QDir::toNativeSeparators(dir.path()) + QDir::separator();

    auto run = [&](const QString& path, const QString& name) {
        // The outer optional says whether the callback has run, the Result whether the download
        // succeeded, and the inner optional holds the saved path.
        std::optional<platform::Result<std::optional<QString>>> result;
        FilePreviewHttp::downloadFile(fake.url(path), folder, name, {}, &context,
                                      [&](const auto& r) { result = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
        return *result;
    };
    auto saved = run("/a.ttf", "a.ttf");
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.value(), std::optional<QString>(folder + "a.ttf"));
    QFile f(folder + "a.ttf");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "font");

    // A 204 is a success without a file, so the result is ok but carries no path; the 404 below is
    // an error instead.
    auto other = run("/none", "b.ttf");
    ASSERT_TRUE(other.ok());
    EXPECT_FALSE(other.value().has_value());

    EXPECT_FALSE(run("/gone", "c.ttf").ok());
    const auto refused = run("/a.ttf", "..");
    EXPECT_FALSE(refused.ok());
    // The leading "../" is dropped and the file is saved inside the folder. The last check looks
    // in the parent folder, where an unreduced name would have put it.
    auto escaped = run("/a.ttf", "../escape.ttf");
    ASSERT_TRUE(escaped.ok());
    EXPECT_EQ(escaped.value(), std::optional<QString>(folder + "escape.ttf"));
    EXPECT_FALSE(QFile::exists(QFileInfo(dir.path()).dir().filePath("escape.ttf")));
}

TEST(FilePreviewHttpDownload, ASilentOrCutShortTransferFailsAndLeavesNoFile)
{
    HttpFake fake;
    QTemporaryDir dir;
    QObject context;
    // Much longer than the 100 given to stallAfter and closeAfter, so both transfers stop in the
    // middle of the body.
    const QByteArray payload(64 * 1024, 'f');
    fake.on("GET", "/silent", FakeAnswer::hang());
    fake.on("GET", "/stalled", FakeAnswer(200, payload).stallAfter(100));
    fake.on("GET", "/cut", FakeAnswer(200, payload).closeAfter(100));
    const QString folder = QDir::toNativeSeparators(dir.path()) + QDir::separator();
    for (const char* path : {"/silent", "/stalled", "/cut"}) {
        SCOPED_TRACE(path);
        std::optional<platform::Result<std::optional<QString>>> result;
        // A hanging server never ends the transfer, so the failure has to come from the client;
        // the 150 passed last keeps that far below the 5000 ms wait.
        FilePreviewHttp::downloadFile(fake.url(path), folder, "f.ttf", {}, &context,
                                      [&](const auto& r) { result = r; }, 150);
        ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
        EXPECT_FALSE(result->ok());
        // The whole folder is checked, so a partial file under a temporary name would be noticed
        // too.
        EXPECT_TRUE(QDir(dir.path()).isEmpty());
    }
}
