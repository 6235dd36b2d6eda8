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
#include <sqlite3.h>

namespace {

// Every row of every table of the store's file, read through a read-only connection of its own
// (the running program keeps writing through its own); empty when the file cannot be read yet.
QStringList dumpStore(const QString& file)
{
    QStringList rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    sqlite3_busy_timeout(db, 5000);
    auto each = [db](const QByteArray& sql, const std::function<void(sqlite3_stmt*)>& onRow) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                onRow(st);
        sqlite3_finalize(st);
    };
    QStringList tables;
    each("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
         [&](sqlite3_stmt* st) { tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))); });
    for (const QString& table : tables) {
        each("SELECT * FROM \"" + table.toUtf8() + "\" ORDER BY rowid", [&](sqlite3_stmt* st) {
            QStringList cells{table};
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                cells << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            rows << cells.join(u'|');
        });
    }
    sqlite3_close(db);
    return rows;
}

qint64 countRows(const QString& file, const QString& table)
{
    qint64 n = 0;
    for (const QString& row : dumpStore(file))
        n += row.startsWith(table + u'|') ? 1 : 0;
    return n;
}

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

TEST_F(ProgramStart, ASecondProgramOnTheSameDataEndsWithAMessageAndLeavesTheFirstsDataAlone)
{
    const QString dataFile = home.path() + "/Documents/pennova-writer/data.db";
    program.start(PENNOVA_BINARY, {});
    ASSERT_TRUE(program.waitForStarted(10000));
    // The last default rows written at start-up are the auto-replace rule's.
    QTRY_VERIFY_WITH_TIMEOUT(countRows(dataFile, "AutoReplaceBox") > 0, 15000);
    const QStringList before = dumpStore(dataFile);
    ASSERT_GT(countRows(dataFile, "FastEditCharBox"), 0);

    QProcess second;
    second.setProcessEnvironment(program.processEnvironment());
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(PENNOVA_BINARY, {});
    ASSERT_TRUE(second.waitForStarted(10000));
    ASSERT_TRUE(second.waitForFinished(15000)) << "the second program must not stay open";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(second.exitCode(), 0);
    const QString said = QString::fromLocal8Bit(second.readAll());
    EXPECT_TRUE(said.contains("无法打开数据") && said.contains("正被另一个 Pennova 使用")) << said.toStdString();

    EXPECT_EQ(program.state(), QProcess::Running) << "the first program goes on";
    EXPECT_EQ(dumpStore(dataFile), before);

    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(dumpStore(dataFile), before) << "what the first program stored survives its end";
}

} // namespace
