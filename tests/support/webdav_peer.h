#pragma once
// `rclone serve webdav` on 127.0.0.1 for the WebDAV client tests: a temporary folder served on a
// free port under a base path, with a user and a password; stopped at once like a crashed server.
#include "peer_process.h"

#include <QTemporaryDir>
#include <QUrl>

class WebDavPeer {
public:
    struct Options {
        QString user = QStringLiteral("writer");
        QString password = QStringLiteral("s3cret-pass");
        QString basePath = QStringLiteral("/dav/");   // the server address's own path
        QString bandwidthLimit;                       // rclone's --bwlimit, e.g. "512k"; empty: none
    };

    explicit WebDavPeer(Options options);
    WebDavPeer() : WebDavPeer(Options{}) {}
    ~WebDavPeer();

    platform::Status start();
    void stop();

    // "http://127.0.0.1:<port>/dav/"
    QUrl address() const;
    const Options& options() const { return _options; }
    // The served folder on disk.
    QString root() const { return _root.path(); }

private:
    Options _options;
    QTemporaryDir _root;
    PeerProcess _process;
    int _port = 0;
};
