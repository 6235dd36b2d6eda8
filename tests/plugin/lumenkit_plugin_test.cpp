// Loads the built plug-in library the way the program does and talks to it over its channel. The
// system's version functions come from this executable, so each case chooses the Windows version
// the plug-in sees.
#include "platform/channel/plugin_host.h"
#include "plugin/windows_version_functions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>
#include <type_traits>

namespace {

struct FakeWindows {
    uint32_t major = 0;
    uint32_t minor = 0;
    uint16_t servicePackMajor = 0;
    int verifyCalls = 0;
    uint32_t lastRecordSize = 0;
    uint32_t lastTypeMask = 0;
};
FakeWindows g_fakeWindows;

// The system's values, written out here so that the test checks the plug-in's copy of them.
constexpr uint32_t kMinor = 0x1, kMajor = 0x2, kServicePackMajor = 0x20;
constexpr uint8_t kGreaterEqual = 3;

int conditionShift(uint32_t typeBit)
{
    switch (typeBit) {
    case kMinor: return 0;
    case kMajor: return 3;
    case kServicePackMajor: return 15;
    default: return -1;
    }
}

} // namespace

// The plug-in finds these two under the names of the Windows functions and calls them through
// pointers of the types it declares, so they take its record type.
using lumenkit::windows_version_functions::OsVersionInfoExW;

extern "C" __attribute__((visibility("default"))) uint64_t VerSetConditionMask(uint64_t mask, uint32_t typeBit,
                                                                                uint8_t condition)
{
    const int shift = conditionShift(typeBit);
    if (shift < 0)
        return mask;
    return mask | (uint64_t(condition & 0x7) << shift);
}

extern "C" __attribute__((visibility("default"))) int VerifyVersionInfoW(OsVersionInfoExW* info, uint32_t typeMask,
                                                                          uint64_t conditionMask)
{
    auto& os = g_fakeWindows;
    ++os.verifyCalls;
    os.lastRecordSize = info->osVersionInfoSize;
    os.lastTypeMask = typeMask;
    // Like the system: the three fields compare as one version, each only when its condition is
    // "greater or equal"; a missing condition makes the test fail.
    for (uint32_t bit : {kMajor, kMinor, kServicePackMajor}) {
        if (!(typeMask & bit) || ((conditionMask >> conditionShift(bit)) & 0x7) != kGreaterEqual)
            return 0;
    }
    if (os.major != info->majorVersion)
        return os.major > info->majorVersion;
    if (os.minor != info->minorVersion)
        return os.minor > info->minorVersion;
    return os.servicePackMajor >= info->servicePackMajor;
}

namespace {

using platform::channel::EncodableMap;
using platform::channel::EncodableValue;
using platform::channel::MethodCall;
using platform::channel::MethodEnvelope;
using platform::channel::PluginHost;

constexpr const char* kExport = "LumenkitPluginCApiRegisterWithRegistrar";

class LumenkitPluginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_fakeWindows = FakeWindows{};
        auto loaded = host.loadPlugin(QStringLiteral(LUMENKIT_PLUGIN_PATH), kExport);
        ASSERT_TRUE(loaded.ok()) << loaded.error().toStdString();
    }

    MethodEnvelope call(const std::string& method, EncodableValue arguments = {})
    {
        std::optional<MethodEnvelope> answer;
        bool answered = false;
        host.invokeMethod("lumenkit", MethodCall{method, std::move(arguments)},
                          [&](std::optional<MethodEnvelope> envelope) {
                              answered = true;
                              answer = std::move(envelope);
                          });
        EXPECT_TRUE(answered) << "the plug-in answers before it returns";
        EXPECT_TRUE(answer.has_value()) << "the answer is a well-formed envelope";
        return answer.value_or(MethodEnvelope{});
    }

    PluginHost host;
};

struct VersionCase {
    const char* name;
    uint32_t major, minor;
    uint16_t servicePack;
    const char* expected;
};

void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << c.name;
}

class LumenkitPluginVersionTest : public LumenkitPluginTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(LumenkitPluginVersionTest, AnswersTheWindowsVersion)
{
    const auto& c = GetParam();
    g_fakeWindows.major = c.major;
    g_fakeWindows.minor = c.minor;
    g_fakeWindows.servicePackMajor = c.servicePack;

    auto answer = call("getPlatformVersion");
    ASSERT_EQ(answer.kind, MethodEnvelope::Kind::Success);
    ASSERT_NE(answer.value.getIf<std::string>(), nullptr);
    EXPECT_EQ(*answer.value.getIf<std::string>(), c.expected);
    EXPECT_EQ(g_fakeWindows.lastRecordSize, 284u);
    EXPECT_EQ(g_fakeWindows.lastTypeMask, kMajor | kMinor | kServicePackMajor);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, LumenkitPluginVersionTest,
    ::testing::Values(VersionCase{"Windows11", 10, 0, 0, "Windows 10+"},
                      VersionCase{"Windows10WithServicePack", 10, 0, 2, "Windows 10+"},
                      VersionCase{"FutureMajor", 11, 0, 0, "Windows 10+"},
                      VersionCase{"Windows81", 6, 3, 0, "Windows 8"},
                      VersionCase{"Windows8", 6, 2, 0, "Windows 8"},
                      VersionCase{"Windows7Sp1", 6, 1, 1, "Windows 7"},
                      VersionCase{"Windows7", 6, 1, 0, "Windows 7"},
                      VersionCase{"VistaAppendsNothing", 6, 0, 2, "Windows "},
                      VersionCase{"XpAppendsNothing", 5, 1, 3, "Windows "}),
    [](const auto& info) { return std::string(info.param.name); });

// The plug-in once called the host's version test through a pointer to a function taking another
// record type than the host's function; the sanitizer build reported the call as undefined.
TEST(LumenkitPluginVersionFunctions, HostFunctionsHaveTheTypesThePluginCallsThemThrough)
{
    using namespace lumenkit::windows_version_functions;
    static_assert(std::is_same_v<decltype(&VerifyVersionInfoW), VerifyVersionInfoWFn>);
    static_assert(std::is_same_v<decltype(&VerSetConditionMask), VerSetConditionMaskFn>);
}

TEST_F(LumenkitPluginTest, IgnoresArgumentsOfGetPlatformVersion)
{
    g_fakeWindows.major = 10;
    auto answer = call("getPlatformVersion", EncodableValue(EncodableMap{{"detail", true}}));
    ASSERT_EQ(answer.kind, MethodEnvelope::Kind::Success);
    EXPECT_EQ(*answer.value.getIf<std::string>(), "Windows 10+");
}

TEST_F(LumenkitPluginTest, AnswersNotImplementedForAnyOtherMethod)
{
    g_fakeWindows.major = 10;
    for (const char* method : {"getplatformversion", "GetPlatformVersion", "getPlatformVersion2",
                               "getPlatformVersio", " getPlatformVersion", ""}) {
        SCOPED_TRACE(method);
        EXPECT_EQ(call(method).kind, MethodEnvelope::Kind::NotImplemented);
    }
    EXPECT_EQ(g_fakeWindows.verifyCalls, 0) << "only the version method asks the system";
}

TEST_F(LumenkitPluginTest, ListensOnlyOnItsOwnChannel)
{
    EXPECT_TRUE(host.hasHandler("lumenkit"));
    EXPECT_FALSE(host.hasHandler("lumenkit2"));
}

TEST_F(LumenkitPluginTest, EachHostKeepsItsOwnRegistrationAfterAnotherEnds)
{
    g_fakeWindows.major = 6;
    g_fakeWindows.minor = 1;
    {
        PluginHost second;
        ASSERT_TRUE(second.loadPlugin(QStringLiteral(LUMENKIT_PLUGIN_PATH), kExport).ok());
        EXPECT_TRUE(second.hasHandler("lumenkit"));
    }
    auto answer = call("getPlatformVersion");
    ASSERT_EQ(answer.kind, MethodEnvelope::Kind::Success);
    EXPECT_EQ(*answer.value.getIf<std::string>(), "Windows 7");
}

TEST(LumenkitPluginLibrary, ExportsTheRegistrationFunctionOnly)
{
    void* library = dlopen(LUMENKIT_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    EXPECT_NE(dlsym(library, kExport), nullptr);
    // The client layer compiled into the plug-in stays private to it.
    EXPECT_EQ(dlsym(library, "_ZN8lumenkit14LumenkitPlugin21RegisterWithRegistrarEPN8platform7channel15PluginRegistrarE"),
              nullptr);
    dlclose(library);
}

TEST(LumenkitPluginLibrary, ReportsALibraryThatCannotBeLoaded)
{
    PluginHost host;
    auto missing = host.loadPlugin(QStringLiteral("/nonexistent/liblumenkit_plugin.so"), kExport);
    EXPECT_FALSE(missing.ok());
    auto noExport = host.loadPlugin(QStringLiteral(LUMENKIT_PLUGIN_PATH), "NoSuchExport");
    EXPECT_FALSE(noExport.ok());
    EXPECT_FALSE(host.hasHandler("lumenkit"));
}

} // namespace
