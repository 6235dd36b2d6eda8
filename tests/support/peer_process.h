#pragma once
// A peer program that a test fixture starts and stops (a Node or rclone server on 127.0.0.1): it
// is started, its output is read until a line says it is ready, and it is killed at the end or
// when a test wants the server gone at once, as a crash would.
#include "platform/core/result.h"

#include <QProcess>
#include <QRegularExpression>
#include <memory>

class PeerProcess {
public:
    ~PeerProcess() { stop(); }

    // Starts program and waits until its output (stdout and stderr) matches ready; the match
    // holds the captures (a port, say).
    platform::Result<QRegularExpressionMatch> start(const QString& program, const QStringList& args,
                                                    const QRegularExpression& ready,
                                                    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                                                    const QString& workingDirectory = {});
    void stop();
    bool isRunning() const { return _process && _process->state() == QProcess::Running; }

private:
    std::unique_ptr<QProcess> _process;
};
