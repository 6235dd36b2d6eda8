// A stop signal that comes while the program is still starting must still end it in order.
#include "platform/desktop/quit_on_signal.h"

#include <QCoreApplication>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>

TEST(QuitOnSignalTest, ASignalCaughtBeforeTheEventLoopQuitsOnceItRuns)
{
    ASSERT_TRUE(platform::desktop::catchTerminationSignals());
    ASSERT_EQ(::raise(SIGTERM), 0);  // the process lives on: the signal is only noted

    QObject context;
    platform::desktop::quitOnTerminationSignals(&context);
    bool timedOut = false;
    QTimer::singleShot(20000, &context, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(timedOut);
}
