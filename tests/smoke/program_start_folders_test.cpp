// Starts the built program offscreen with a fresh home and temporary folder and checks what the
// start-up leaves behind, and that a start-up step that cannot succeed ends the program with an
// error instead of leaving an empty window.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

namespace {

class ProgramStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(temp.isValid());
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("TMPDIR", temp.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("XDG_CONFIG_HOME");
        env.remove("XDG_DATA_HOME");
        env.remove("XDG_DOCUMENTS_DIR");
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
    }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            ::kill(pid_t(program.processId()), SIGTERM);
            program.waitForFinished(10000);
        }
    }

    QTemporaryDir home;
    QTemporaryDir temp;
    QProcess program;
};

TEST_F(ProgramStart, CreatesTheDataFolderUnderDocumentsAndUnpacksTheBackgroundPictures)
{
    program.start(PENNOVA_BINARY, {});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString dataFolder = home.path() + "/Documents/pennova-writer";
    const QString pictures = temp.path() + "/bg_pic";
    QTRY_VERIFY_WITH_TIMEOUT(QDir(dataFolder).exists(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(QDir(pictures).entryList(QDir::Files).size() >= 20, 10000);
    EXPECT_EQ(program.state(), QProcess::Running);

    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 0);
}

TEST_F(ProgramStart, EndsWithAnErrorWhenTheDataFolderCannotBeMade)
{
    // A file where the Documents folder should be: nothing can be stored under it.
    QFile blocker(home.path() + "/Documents");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    program.start(PENNOVA_BINARY, {});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(program.waitForFinished(15000)) << "the program must not stay open with an empty window";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(program.exitCode(), 0);
    EXPECT_TRUE(QString::fromLocal8Bit(program.readAll()).contains("无法打开数据"));
}

} // namespace
