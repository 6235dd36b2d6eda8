// Starts the built program as a user would (offscreen, with an empty home folder) and checks that
// it keeps running and ends cleanly on SIGTERM.
#include "support/signal_process.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

TEST(ProgramSmoke, RunsThenExitsCleanlyOnSigterm)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess program;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("XDG_CONFIG_HOME");
    env.remove("XDG_DATA_HOME");
    env.remove("XDG_DOCUMENTS_DIR");
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(PENNOVA_BINARY, {});
    ASSERT_TRUE(program.waitForStarted(10000));

    // Still running after three seconds: no crash and no early exit during start-up.
    EXPECT_FALSE(program.waitForFinished(3000));
    ASSERT_EQ(program.state(), QProcess::Running);

    signalProcess(program, SIGTERM);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}
