/*
 * Runs the Node echo server as a child process and learns its port from what it prints. start()
 * passes the stored port, 0 at first, and keeps the reported one; stop() leaves it alone, so
 * address() names a real port only after a successful start().
 */
#include "socketio_peer.h"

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

platform::Status SocketIoPeer::start()
{
    const QString peers = QStringLiteral(PENNOVA_PEERS_DIR);
    if (!QFileInfo::exists(peers + QStringLiteral("/node_modules/socket.io")))
        return platform::Status::failure(QStringLiteral("the test peers' npm packages are missing: run scripts/setup"));
    // The server prints "listening <port>" once it accepts connections.
    static const QRegularExpression listening(QStringLiteral("listening (\\d+)\\n"));
    const auto started = _process.start(
        QStringLiteral("node"),
        {peers + QStringLiteral("/socketio_echo_server.js"), QStringLiteral("--port"), QString::number(_port),
         QStringLiteral("--ping-interval"), QString::number(_options.pingIntervalMs),
         QStringLiteral("--ping-timeout"), QString::number(_options.pingTimeoutMs)},
        listening, QProcessEnvironment::systemEnvironment(), peers);
    if (!started)
        return platform::Status::failure(started.error());
    // The pattern ends in a newline, so a half-arrived line cannot match with a cut-off number:
    // "listening 40123" and its newline store 40123.
    _port = started->captured(1).toInt();
    return {};
}

void SocketIoPeer::stop()
{
    _process.stop();
}
