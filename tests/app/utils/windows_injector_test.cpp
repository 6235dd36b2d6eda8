/*
 * Feeds key events through WindowsInjector and checks what comes out: a paste from the clipboard
 * history arrives as odd events and has to reach the application as Ctrl+V. The injector is a
 * state machine, so the order of events matters: a history key-down starts the rewriting, and the
 * last key-up or a foreign key ends it. The later tests cover its place in a key channel, where it
 * wraps the handler already there.
 */
#include "app/utils/windows_injector.h"
#include "support/wait_until.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using Type = RawKeyData::Type;

// Builds one event. Rewritten events keep the time of the event they replace, so tests that pass
// distinct times can tell which input produced which output.
RawKeyData key(Type type, quint64 physical, quint64 logical, bool synthesized = false, qint64 time = 7)
{
    RawKeyData e;
    e.timeStamp = time;
    e.type = type;
    e.physical = physical;
    e.logical = logical;
    e.synthesized = synthesized;
    return e;
}

// The mark of a history event is its pair of codes: the history physical code together with the
// logical code of the left Control key.
RawKeyData history(Type type, bool synthesized, qint64 time = 7)
{
    return key(type, WindowsInjector::kClipboardHistoryPhysical, WindowsInjector::kControlLeftLogical, synthesized, time);
}

RawKeyData control(Type type, qint64 time = 7)
{
    return key(type, WindowsInjector::kControlLeftPhysical, WindowsInjector::kControlLeftLogical, false, time);
}

RawKeyData v(Type type, qint64 time = 7)
{
    return key(type, WindowsInjector::kVPhysical, WindowsInjector::kVLogical, false, time);
}

class WindowsInjectorTest : public ::testing::Test {
protected:
    // Feeds the events and returns what the wrapped handler received.
    std::vector<RawKeyData> feed(const std::vector<RawKeyData>& events)
    {
        std::vector<RawKeyData> passed;
        for (const auto& e : events)
            injector.filter(e, [&](const RawKeyData& out) {
                // Swallowed events never get here, so the list holds the output after rewriting.
                passed.push_back(out);
                return false;
            });
        return passed;
    }
    // Keeps its state between feed() calls within one test, which lets a test start a sequence and
    // go on with a direct filter() call.
    WindowsInjector injector;
};

TEST_F(WindowsInjectorTest, RewritesAClipboardHistoryPasteIntoCtrlV)
{
    const RawKeyData empty = key(Type::Down, 0, 0);
    // Five events become four: down(1) gives Control down, the empty one vanishes, up(3) gives V
    // down, the synthesized down(4) gives V up and the synthesized up(5) gives Control up. Two of
    // the outputs therefore have the opposite type of their input.
    auto passed = feed({history(Type::Down, false, 1), empty, history(Type::Up, false, 3), history(Type::Down, true, 4),
                        history(Type::Up, true, 5)});
    ASSERT_EQ(passed.size(), 4u) << "the empty key-down is swallowed";
    EXPECT_EQ(passed[0], control(Type::Down, 1));
    EXPECT_EQ(passed[1], v(Type::Down, 3));
    EXPECT_EQ(passed[2], v(Type::Up, 4));
    EXPECT_EQ(passed[3], control(Type::Up, 5));
    EXPECT_FALSE(injector.isRewriting());
}

TEST_F(WindowsInjectorTest, SwallowedEventsAnswerHandledWithoutReachingTheHandler)
{
    feed({history(Type::Down, false)});
    bool called = false;
    // The answer must be true although the handler would say false: true tells the caller that the
    // event is dealt with.
    EXPECT_TRUE(injector.filter(key(Type::Down, 0, 0), [&](const RawKeyData&) {
        called = true;
        return false;
    }));
    EXPECT_FALSE(called);
}

TEST_F(WindowsInjectorTest, AnOrdinaryKeyInTheMiddleEndsTheRewriting)
{
    const RawKeyData a = key(Type::Down, 0x70004, 0x61);
    // The foreign key passes unchanged and resets the state, so the history key-up after it is no
    // longer turned into a V key-down.
    auto passed = feed({history(Type::Down, false), a, history(Type::Up, false)});
    ASSERT_EQ(passed.size(), 3u);
    EXPECT_EQ(passed[0], control(Type::Down));
    EXPECT_EQ(passed[1], a);
    EXPECT_EQ(passed[2], history(Type::Up, false)) << "after the interruption the key-up passes unchanged";
}

TEST_F(WindowsInjectorTest, PassesUnchangedWhatIsNotTheSequence)
{
    struct Row {
        const char* name;
        RawKeyData event;
    };
    // Each row differs from the start of the sequence in one respect or comes too early. The rows
    // share one injector, so the isRewriting() check also shows that no row leaves state behind
    // for the next.
    const Row rows[] = {
        {"synthesized history key-down while idle", history(Type::Down, true)},
        {"history key-up while idle", history(Type::Up, false)},
        {"empty key-down while idle", key(Type::Down, 0, 0)},
        {"history physical code with another logical code", key(Type::Down, WindowsInjector::kClipboardHistoryPhysical, 0x61)},
        {"history key repeat", history(Type::Repeat, false)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto passed = feed({row.event});
        ASSERT_EQ(passed.size(), 1u);
        EXPECT_EQ(passed[0], row.event);
        EXPECT_FALSE(injector.isRewriting());
    }
}

TEST_F(WindowsInjectorTest, ReturnsTheWrappedHandlersAnswer)
{
    // The handler's answer is passed on for rewritten events too, here Control down and then V
    // down.
    EXPECT_TRUE(injector.filter(history(Type::Down, false), [](const RawKeyData&) { return true; }));
    EXPECT_FALSE(injector.filter(history(Type::Up, false), [](const RawKeyData&) { return false; }));
}

class FakeKeyDataChannel : public KeyDataChannel {
public:
    KeyDataHandler keyDataHandler() const override { return handler; }
    void setKeyDataHandler(KeyDataHandler h) override { handler = std::move(h); }
    KeyDataHandler handler;
};

TEST_F(WindowsInjectorTest, InstallsOneSecondLaterAroundTheExistingHandler)
{
    FakeKeyDataChannel channel;
    std::vector<RawKeyData> reached;
    channel.handler = [&](const RawKeyData& e) {
        reached.push_back(e);
        return true;
    };
    QObject context;
    injector.injectKeyData(&channel, &context);
    // The installation waits on a timer, so nothing may have changed right after the call.
    EXPECT_FALSE(injector.isInstalled());
    ASSERT_TRUE(waitUntil([&] { return injector.isInstalled(); }, 5000)) << "injector.isInstalled()";

    // The channel's handler is now the wrapper: it returns the old handler's true and hands it the
    // rewritten event.
    EXPECT_TRUE(channel.handler(history(Type::Down, false)));
    ASSERT_EQ(reached.size(), 1u);
    EXPECT_EQ(reached[0], control(Type::Down));
}

TEST_F(WindowsInjectorTest, InstallsNothingWithoutAHandler)
{
    FakeKeyDataChannel channel;
    // With no handler to wrap, the channel has to stay empty instead of getting a wrapper that
    // calls nothing.
    injector.injectKeyDataNow(&channel);
    EXPECT_FALSE(injector.isInstalled());
    EXPECT_FALSE(channel.handler);
}

} // namespace
