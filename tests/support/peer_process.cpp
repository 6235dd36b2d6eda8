/*
 * Runs one child process at a time and blocks the caller until its output matches a pattern, the
 * process ends or the time is up. Starting again first kills the previous child.
 */
#include "peer_process.h"

#include <QDeadlineTimer>

platform::Result<QRegularExpressionMatch> PeerProcess::start(const QString& program, const QStringList& args,
                                                             const QRegularExpression& ready,
                                                             const QProcessEnvironment& env,
                                                             const QString& workingDirectory)
{
    using R = platform::Result<QRegularExpressionMatch>;
    stop();
    _process = std::make_unique<QProcess>();
    _process->setProcessEnvironment(env);
    _process->setWorkingDirectory(workingDirectory);
    // Merging the channels lets the single read of standard output below see stderr too.
    _process->setProcessChannelMode(QProcess::MergedChannels);
    _process->start(program, args);
    if (!_process->waitForStarted(10000))
        return R::failure(program + QStringLiteral(" did not start: ") + _process->errorString());

    QByteArray output;
    const QDeadlineTimer deadline(20000);
    while (true) {
        // The whole output so far is searched, since a line may arrive in pieces. Matching before
        // the state check accepts a ready line from a process that has just exited.
        const QRegularExpressionMatch match = ready.match(QString::fromUtf8(output));
        if (match.hasMatch())
            return match;
        if (deadline.hasExpired() || _process->state() != QProcess::Running)
            return R::failure(program + QStringLiteral(" did not get ready: ") + QString::fromUtf8(output));
        _process->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        output += _process->readAllStandardOutput();
    }
}

void PeerProcess::stop()
{
    if (!_process)
        return;
    if (_process->state() != QProcess::NotRunning) {
        // kill() gives the peer no chance to clean up; waiting afterwards lets it end before the
        // QProcess is destroyed.
        _process->kill();
        _process->waitForFinished(10000);
    }
    _process.reset();
}
