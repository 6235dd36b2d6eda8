/*
 * Runs rclone as a child process that serves the fixture's temporary folder, and reads the port
 * from its log. The port is 0 until start() succeeds once, and a later start() asks for the same
 * one.
 */
#include "webdav_peer.h"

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
    if (!_root.isValid())
        return platform::Status::failure(QStringLiteral("no temporary folder for the WebDAV peer"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The credentials go by environment rather than on the command line.
    env.insert(QStringLiteral("RCLONE_USER"), _options.user);
    env.insert(QStringLiteral("RCLONE_PASS"), _options.password);
    // A config path inside the temporary folder keeps the user's own rclone settings out of the
    // tests.
    env.insert(QStringLiteral("RCLONE_CONFIG"), _root.path() + QStringLiteral("/.rclone.conf"));
    QStringList args{QStringLiteral("serve"), QStringLiteral("webdav"), _root.path(),
                     QStringLiteral("--addr"), QStringLiteral("127.0.0.1:%1").arg(_port),
                     QStringLiteral("--baseurl"), _options.basePath};
    if (!_options.bandwidthLimit.isEmpty())
        args << QStringLiteral("--bwlimit") << _options.bandwidthLimit;
    // rclone logs "... WebDav Server started on http://127.0.0.1:<port>/dav/" once it listens.
    static const QRegularExpression started(QStringLiteral("started on \\S*http://127\\.0\\.0\\.1:(\\d+)"));
    const auto ready = _process.start(QStringLiteral("rclone"), args, started, env);
    if (!ready)
        return platform::Status::failure(ready.error());
    _port = ready->captured(1).toInt();
    return {};
}

void WebDavPeer::stop()
{
    _process.stop();
}
