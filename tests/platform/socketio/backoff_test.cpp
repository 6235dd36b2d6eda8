#include "platform/socketio/backoff.h"

#include <gtest/gtest.h>

using namespace platform::socketio;
using namespace std::chrono_literals;

// With the standard settings (1000 ms doubling to at most 5000 ms, randomisation 0.5) and a fixed
// random number: the first decimal of the number picks up (odd) or down (even), the number times
// the factor gives the share.
TEST(SocketIoBackoffTest, DelaysDoubleUpToTheMaximumWithRandomisation)
{
    const struct {
        const char* name;
        double random;
        std::vector<std::chrono::milliseconds> delays;
    } cases[] = {
        {"no deviation", 0.0, {1000ms, 2000ms, 4000ms, 5000ms, 5000ms}},
        {"up by 6.25 %", 0.125, {1062ms, 2125ms, 4250ms, 5000ms}},
        {"down by 12.5 %", 0.25, {875ms, 1750ms, 3500ms, 5000ms}},
        {"down by 31.25 %, capped after", 0.625, {688ms, 1375ms, 2750ms, 5000ms}},
        {"up by 37.5 %", 0.75, {1375ms, 2750ms, 5000ms}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Backoff backoff(1000ms, 5000ms, 0.5, [&] { return c.random; });
        for (size_t i = 0; i < c.delays.size(); ++i) {
            EXPECT_EQ(backoff.next(), c.delays[i]) << "attempt " << i + 1;
            EXPECT_EQ(backoff.attempts(), int(i + 1));
        }
        backoff.reset();
        EXPECT_EQ(backoff.attempts(), 0);
    }
}

TEST(SocketIoBackoffTest, ManyAttemptsStayAtTheMaximum)
{
    Backoff backoff(1000ms, 5000ms, 0.5, [] { return 0.35; });
    for (int i = 0; i < 2000; ++i)
        backoff.next();
    EXPECT_EQ(backoff.next(), 5000ms);
}
