#pragma once
// Starting the built program offscreen with a fresh home and temporary folder, and reading what it
// stored, for the tests that check what start-up does with the folders and files it finds.
#include "support/signal_process.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <sqlite3.h>

namespace program_start {

// Every row of every table of the store's file, read through a read-only connection of its own
// (the running program keeps writing through its own); empty when the file cannot be read yet.
inline QStringList dumpStore(const QString& file)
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

inline qint64 countRows(const QString& file, const QString& table)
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
            signalProcess(program, SIGTERM);
            program.waitForFinished(10000);
        }
    }

    QString dataFolder() const { return home.path() + "/Documents/pennova-writer"; }
    QString dataFile() const { return dataFolder() + "/data.db"; }
    QString preferencesFile() const { return home.path() + "/.local/share/Pennova/Pennova/shared_preferences.json"; }

    // Starts the program and waits until start-up has written its last default rows.
    void startAndSettle()
    {
        program.start(PENNOVA_BINARY, {});
        ASSERT_TRUE(program.waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return countRows(dataFile(), "AutoReplaceBox") > 0; }, 15000))
            << program.readAll().toStdString();
    }
    // Ends the running program as the system does at log-out, and waits for a clean end.
    void stop()
    {
        signalProcess(program, SIGTERM);
        ASSERT_TRUE(program.waitForFinished(10000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        // What the program said tells why it failed; peeking leaves it for the test to read.
        EXPECT_EQ(program.exitCode(), 0) << program.peek(program.bytesAvailable()).toStdString();
    }

    QTemporaryDir home;
    QTemporaryDir temp;
    QProcess program;
};

} // namespace program_start
