// A method channel served through the host boundary, as a plug-in serves one, driven from the host.
#include "platform/channel/method_channel.h"
#include "platform/channel/plugin_host.h"
#include "platform/channel/plugin_registrar.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::channel;

// What a registration function may keep between its call and the test's checks.
std::unique_ptr<MethodResult> g_heldResult;
int g_pluginsAlive = 0;

// Counts live instances, so a test can see when the host lets go of its plug-ins.
class CountingPlugin : public Plugin {
public:
    CountingPlugin() { ++g_pluginsAlive; }
    ~CountingPlugin() override { --g_pluginsAlive; }
};

void registerEcho(PennovaPluginRegistrarRef handle)
{
    auto* registrar = PluginRegistrarManager::instance().getRegistrar(handle);
    // The channel object is gone when this function returns, yet calls are still answered
    // afterwards: the handler is not tied to its lifetime.
    MethodChannel channel(registrar->messenger(), "echo");
    // The handler owns the result. It can answer at once, keep it for later, or let it be
    // destroyed, and destruction without an answer counts as not implemented.
    channel.setMethodCallHandler([](const MethodCall& call, std::unique_ptr<MethodResult> result) {
        if (call.method == "echo")
            result->success(call.arguments);
        else if (call.method == "fail")
            result->error("E1", "出错了");
        else if (call.method == "twice") {
            result->success(EncodableValue("first"));
            result->success(EncodableValue("second"));
        } else if (call.method == "later")
            g_heldResult = std::move(result);
        // Any other method: the result is dropped unanswered.
    });
    registrar->addPlugin(std::make_unique<CountingPlugin>());
}

class MethodChannelTest : public ::testing::Test {
protected:
    void SetUp() override { host.registerPlugin(&registerEcho); }
    // Runs before the host member is destroyed, so a result still held is released while the host
    // exists.
    void TearDown() override { g_heldResult.reset(); }

    // Collects the answers in a vector so that none, one and two can be told apart. The callback
    // refers to a local, so this suits only calls answered before invokeMethod returns.
    std::vector<std::optional<MethodEnvelope>> call(const std::string& channel, const std::string& method,
                                                    EncodableValue arguments = {})
    {
        std::vector<std::optional<MethodEnvelope>> answers;
        host.invokeMethod(channel, MethodCall{method, std::move(arguments)},
                          [&answers](std::optional<MethodEnvelope> e) { answers.push_back(std::move(e)); });
        return answers;
    }

    PluginHost host;
};

TEST_F(MethodChannelTest, AnswersSuccessWithTheValue)
{
    auto answers = call("echo", "echo", EncodableValue(int64_t(42)));
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_TRUE(answers[0].has_value());
    EXPECT_EQ(answers[0]->kind, MethodEnvelope::Kind::Success);
    EXPECT_TRUE(answers[0]->value == EncodableValue(int64_t(42)));
}

TEST_F(MethodChannelTest, AnswersErrorsWithCodeAndMessage)
{
    auto answers = call("echo", "fail");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]->kind, MethodEnvelope::Kind::Error);
    EXPECT_EQ(answers[0]->errorCode, "E1");
    EXPECT_EQ(answers[0]->errorMessage, "出错了");
}

TEST_F(MethodChannelTest, AnswersOnlyOnceWhenTheHandlerAnswersTwice)
{
    auto answers = call("echo", "twice");
    // The first answer wins and the second is ignored.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(*answers[0]->value.getIf<std::string>(), "first");
}

TEST_F(MethodChannelTest, ADroppedResultAnswersNotImplemented)
{
    auto answers = call("echo", "unknown");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]->kind, MethodEnvelope::Kind::NotImplemented);
}

TEST_F(MethodChannelTest, AResultKeptByTheHandlerAnswersLater)
{
    // Kept in the test itself, because the answer arrives after invokeMethod has returned and the
    // vector must still exist then.
    std::vector<std::optional<MethodEnvelope>> answers;
    host.invokeMethod("echo", MethodCall{"later", {}},
                      [&answers](std::optional<MethodEnvelope> e) { answers.push_back(std::move(e)); });
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(g_heldResult);
    g_heldResult->success(EncodableValue(true));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0]->value == EncodableValue(true));
}

TEST_F(MethodChannelTest, AMessageOnAChannelWithoutHandlerGetsAnEmptyAnswer)
{
    auto answers = call("nobody", "echo");
    ASSERT_EQ(answers.size(), 1u);
    // The empty reply reaches the caller as an envelope of this kind, not as a missing value.
    EXPECT_EQ(answers[0]->kind, MethodEnvelope::Kind::NotImplemented);
}

TEST_F(MethodChannelTest, AMessageThatIsNotAMethodCallIsAnsweredNotImplemented)
{
    // Starts with one byte in it, so finding it empty proves that the reply replaced the content.
    std::vector<uint8_t> answer{0xff};
    bool answered = false;
    // Sent as raw bytes, past the encoding that invokeMethod does, so that the channel's own
    // decoding fails.
    host.send("echo", {3, 1}, [&](const uint8_t* data, size_t size) {
        answered = true;
        answer.assign(data, data + size);
    });
    EXPECT_TRUE(answered);
    EXPECT_TRUE(answer.empty());
}

TEST(PluginHostLifetime, DestroyingTheHostDestroysThePluginsAndTheirHandlers)
{
    // The counter is global, so the test compares with its starting value instead of zero.
    const int before = g_pluginsAlive;
    {
        PluginHost host;
        host.registerPlugin(&registerEcho);
        EXPECT_EQ(g_pluginsAlive, before + 1);
        EXPECT_TRUE(host.hasHandler("echo"));
    }
    EXPECT_EQ(g_pluginsAlive, before);
}

} // namespace
