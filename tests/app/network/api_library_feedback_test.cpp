// The request pipeline against the program's feedback, the widget library's real loading overlay
// and toasts, on a window with an overlay host, talking to the loopback fake.
#include "server_fixture.h"
#include "support/overlay_fixture.h"
#include "support/overlay_watcher.h"

#include "app/network/api.h"
#include "app/network/entity/entity_json.h"
#include "app/utils/library_api_feedback.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/overlay/rv_loading_overlay.h"

namespace {

// Stacks the server fixture on the overlay fixture, so that the fake server and a window with an
// overlay host exist together, and sends the pipeline's feedback to the real library while a test
// runs. The watcher records the overlays shown, including ones that are gone by the time a test
// looks.
class ApiLibraryFeedbackTest : public ServerFixtureOn<OverlayFixture> {
protected:
    void SetUp() override
    {
        // The base goes first, because the watcher needs the host it provides.
        ServerFixtureOn<OverlayFixture>::SetUp();
        watcher = std::make_unique<OverlayWatcher>(host.get());
    }
    void TearDown() override
    {
        // The watcher was given a plain pointer to the host, so it is dropped before the base
        // fixture is taken down.
        watcher.reset();
        ServerFixtureOn<OverlayFixture>::TearDown();
    }

    // GETs the path and returns once the envelope has arrived.
    ApiResponse<QJsonValue> getAndWait(const QString& path, int showLoadingDelay = Api::Options{}.showLoadingDelay)
    {
        std::optional<ApiResponse<QJsonValue>> outcome;
        Api::getAsync<QJsonValue>(path, {}, entity_json::raw, {},
                                  {.showLoading = true, .showLoadingDelay = showLoadingDelay}, nullptr,
                                  [&](const ApiResponse<QJsonValue>& r) { outcome = r; });
        // A fatal assertion cannot be used in a function that returns a value, so a timeout is
        // recorded as a failure and the caller gets an empty envelope.
        EXPECT_TRUE(waitFor([&] { return outcome.has_value(); }));
        return outcome.value_or(ApiResponse<QJsonValue>{});
    }

    // lastToast() can return a toast that is no longer on screen; that counts as none here.
    static std::shared_ptr<RvToastView> shownToast()
    {
        auto toast = RvToast::lastToast();
        return toast && toast->isShowing() ? toast : nullptr;
    }

    std::unique_ptr<OverlayWatcher> watcher;
    LibraryApiFeedback library;
    // Declared after library, which it refers to: members are destroyed in reverse order, so the
    // override ends while its target still exists.
    ApiFeedback::Override useLibrary{library};
};

TEST_F(ApiLibraryFeedbackTest, QuickAnswerNeverShowsTheOverlayAndASlowOneShowsItAfterTheDelay)
{
    // Pins the default that the slow request relies on: it passes no delay of its own, so its
    // overlay is due after 300, well before the answer at 2000.
    ASSERT_EQ(Api::Options{}.showLoadingDelay, 300);
    // A longer delay than the default keeps a loaded machine's slow loopback answer "quick"; the
    // slow request below outlasts it, so the timer would have fired by then had it not been cancelled.
    getAndWait(QStringLiteral("v1/test/quick"), 1200);
    EXPECT_EQ(overlay->loading(), nullptr);

    // Seeing exactly one overlay, the slow one's, proves the quick one never flashed.
    fake.on("GET", QStringLiteral("/Orvex/v1/test/slow"), FakeAnswer(200, R"({"code":"1"})").withDelay(2000));
    std::optional<ApiResponse<QJsonValue>> slow;
    Api::getAsync<QJsonValue>(QStringLiteral("v1/test/slow"), {}, entity_json::raw, {}, {.showLoading = true}, nullptr,
                              [&](const ApiResponse<QJsonValue>& r) { slow = r; });
    EXPECT_EQ(overlay->loading(), nullptr) << "not at once";
    ASSERT_TRUE(waitFor([&] { return overlay->loading() != nullptr; }));
    // The overlay's delay has passed and the answer is still out, so the overlay was not brought
    // up by the answer itself.
    EXPECT_FALSE(slow.has_value());
    EXPECT_EQ(overlay->loading()->message(), QStringLiteral("请稍后..."));
    EXPECT_TRUE(overlay->loading()->isVisible());
    ASSERT_TRUE(waitFor([&] { return slow.has_value(); }));
    EXPECT_EQ(overlay->loading(), nullptr) << "hidden when the answer comes";
    EXPECT_EQ(watcher->shown, QStringList{QStringLiteral("请稍后...")});
}

TEST_F(ApiLibraryFeedbackTest, PostShowsTheOverlayAtOnceAndHidesItAtTheAnswer)
{
    fake.on("POST", QStringLiteral("/Orvex/v1/test/post"), FakeAnswer(200, R"({"code":"1"})").withDelay(100));
    std::optional<ApiResponse<QJsonValue>> outcome;
    Api::postAsync<QJsonValue>(QStringLiteral("v1/test/post"), {}, {}, entity_json::raw, {.showLoading = true},
                               nullptr, [&](const ApiResponse<QJsonValue>& r) { outcome = r; });
    // Nothing has run the event loop since the call, so the overlay must have been opened inside
    // postAsync() and not by a timer, as it is for a GET.
    ASSERT_NE(overlay->loading(), nullptr);
    EXPECT_EQ(overlay->loading()->message(), QStringLiteral("请稍后..."));
    ASSERT_TRUE(waitFor([&] { return outcome.has_value(); }));
    EXPECT_EQ(overlay->loading(), nullptr);
}

TEST_F(ApiLibraryFeedbackTest, FailedEnvelopeIsToastedAtTheTopAndARawFailureAtTheBottom)
{
    struct Case {
        const char* name;
        FakeAnswer answer;
        QString text;
    };
    // A failed envelope shows the server's own message, or a general text if it has none; a bad
    // status has a text of its own. The three texts differ, so a toast left over from the previous
    // row cannot pass for the current one.
    const Case cases[] = {
        {"server message", FakeAnswer(200, R"({"code":"0","msg":"验证码错误"})"), QStringLiteral("验证码错误")},
        {"no message", FakeAnswer(200, R"({"code":"0"})"), QStringLiteral("服务器请求异常")},
        {"status", FakeAnswer(500), QStringLiteral("服务器异常")},
    };
    for (const Case& c : cases) {
        fake.on("GET", QStringLiteral("/Orvex/v1/test/fail"), c.answer);
        getAndWait(QStringLiteral("v1/test/fail"));
        const auto toast = shownToast();
        ASSERT_NE(toast, nullptr) << c.name;
        EXPECT_EQ(toast->entry()->text(), c.text) << c.name;
        EXPECT_EQ(toast->entry()->gravity(), RvToastGravity::top) << c.name;
        // Checks that the toast sits in this window's overlay host and not just in the library's
        // record of the last one.
        EXPECT_TRUE(overlay->toasts().contains(toast->entry())) << c.name;
    }

    fake.on("POST", QStringLiteral("/drive"), FakeAnswer(401));
    std::optional<platform::Result<RawResponse>> raw;
    // This call works without envelopes and takes a full address. Its 401 gets the general text,
    // which differs from the last toast above, and appears at the bottom.
    RawHttp::post(fake.url(QStringLiteral("drive")), {}, {}, nullptr,
                  [&](platform::Result<RawResponse> r) { raw = std::move(r); });
    ASSERT_TRUE(waitFor([&] { return raw.has_value(); }));
    const auto toast = shownToast();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->entry()->text(), QStringLiteral("服务器请求异常"));
    EXPECT_EQ(toast->entry()->gravity(), RvToastGravity::bottom);
}

} // namespace
