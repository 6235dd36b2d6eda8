#include "socketio_peer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>

SocketIoPeer::SocketIoPeer(Options options) : _options(options) {}

SocketIoPeer::~SocketIoPeer()
{
    stop();
}

QUrl SocketIoPeer::address() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(_port));
}

bool SocketIoPeer::isRunning() const
{
    return _process && _process->state() == QProcess::Running;
}

platform::Status SocketIoPeer::start()
{
    stop();
    const QString peers = QStringLiteral(PENNOVA_PEERS_DIR);
    if (!QFileInfo::exists(peers + QStringLiteral("/node_modules/socket.io")))
        return platform::Status::failure(QStringLiteral("the test peers' npm packages are missing: run scripts/setup"));

    _process = std::make_unique<QProcess>();
    _process->setWorkingDirectory(peers);
    _process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    _process->start(QStringLiteral("node"),
                    {peers + QStringLiteral("/socketio_echo_server.js"), QStringLiteral("--port"), QString::number(_port),
                     QStringLiteral("--ping-interval"), QString::number(_options.pingIntervalMs),
                     QStringLiteral("--ping-timeout"), QString::number(_options.pingTimeoutMs)});
    if (!_process->waitForStarted(10000))
        return platform::Status::failure(QStringLiteral("node did not start: ") + _process->errorString());

    // The server prints "listening <port>" once it accepts connections.
    QByteArray output;
    const QDeadlineTimer deadline(20000);
    while (!output.contains('\n')) {
        if (deadline.hasExpired() || _process->state() != QProcess::Running)
            return platform::Status::failure(QStringLiteral("the Socket.IO peer did not start listening"));
        _process->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        output += _process->readAllStandardOutput();
    }
    const QList<QByteArray> words = output.trimmed().split(' ');
    bool ok = false;
    const int port = words.size() == 2 && words[0] == "listening" ? words[1].toInt(&ok) : 0;
    if (!ok || port <= 0)
        return platform::Status::failure(QStringLiteral("unexpected output of the Socket.IO peer: ") + QString::fromUtf8(output));
    _port = port;
    return {};
}

void SocketIoPeer::stop()
{
    if (!_process)
        return;
    if (_process->state() != QProcess::NotRunning) {
        _process->kill();
        _process->waitForFinished(10000);
    }
    _process.reset();
}
