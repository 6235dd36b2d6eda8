#pragma once
// A Node Socket.IO 4 server (tests/peers/socketio_echo_server.js) on 127.0.0.1 for the client
// tests: started on a free port, stopped like a crashed server, started again on the same port.
#include "peer_process.h"

#include <QUrl>

class SocketIoPeer {
public:
    struct Options {
        int pingIntervalMs = 25000;
        int pingTimeoutMs = 20000;
    };

    explicit SocketIoPeer(Options options);
    SocketIoPeer() : SocketIoPeer(Options{}) {}
    ~SocketIoPeer();

    // Starts the server: on a free port the first time, on the same port after stop().
    platform::Status start();
    // Kills the server at once, as a crash would.
    void stop();
    bool isRunning() const { return _process.isRunning(); }

    int port() const { return _port; }
    QUrl address() const;

private:
    Options _options;
    PeerProcess _process;
    int _port = 0;
};
