#include "webdav_peer.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

WebDavPeer::WebDavPeer(Options options) : _options(std::move(options)) {}

WebDavPeer::~WebDavPeer()
{
    stop();
}

QUrl WebDavPeer::address() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(_port).arg(_options.basePath));
}

platform::Status WebDavPeer::start()
{
    stop();
    if (!_root.isValid())
        return platform::Status::failure(QStringLiteral("no temporary folder for the WebDAV peer"));

    _process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The credentials go by environment rather than on the command line.
    env.insert(QStringLiteral("RCLONE_USER"), _options.user);
    env.insert(QStringLiteral("RCLONE_PASS"), _options.password);
    env.insert(QStringLiteral("RCLONE_CONFIG"), _root.path() + QStringLiteral("/.rclone.conf"));
    _process->setProcessEnvironment(env);
    // rclone logs to stderr; one channel to wait on.
    _process->setProcessChannelMode(QProcess::MergedChannels);
    QStringList args{QStringLiteral("serve"), QStringLiteral("webdav"), _root.path(),
                     QStringLiteral("--addr"), QStringLiteral("127.0.0.1:%1").arg(_port),
                     QStringLiteral("--baseurl"), _options.basePath};
    if (!_options.bandwidthLimit.isEmpty())
        args << QStringLiteral("--bwlimit") << _options.bandwidthLimit;
    _process->start(QStringLiteral("rclone"), args);
    if (!_process->waitForStarted(10000))
        return platform::Status::failure(QStringLiteral("rclone did not start: ") + _process->errorString());

    // rclone logs "... WebDav Server started on http://127.0.0.1:<port>/dav/" once it listens.
    static const QRegularExpression started(QStringLiteral("started on \\S*http://127\\.0\\.0\\.1:(\\d+)"));
    QByteArray log;
    const QDeadlineTimer deadline(20000);
    while (true) {
        const auto match = started.match(QString::fromUtf8(log));
        if (match.hasMatch()) {
            _port = match.captured(1).toInt();
            return {};
        }
        if (deadline.hasExpired() || _process->state() != QProcess::Running)
            return platform::Status::failure(QStringLiteral("rclone serve webdav did not start: ") + QString::fromUtf8(log));
        _process->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        log += _process->readAllStandardOutput();
    }
}

void WebDavPeer::stop()
{
    if (!_process)
        return;
    if (_process->state() != QProcess::NotRunning) {
        _process->kill();
        _process->waitForFinished(10000);
    }
    _process.reset();
}
