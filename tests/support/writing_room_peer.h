#pragma once
// The writing-room stand-in (tests/peers/writing_room_server.js) on 127.0.0.1 for the tests of the
// writing-room client: Socket.IO and the room list on one free port. Its rooms live in a state
// file of the fixture's own, so a server stopped like a crash and started again on the same port
// still knows them.
#include "peer_process.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QUrl>
#include <optional>

class WritingRoomPeer {
public:
    struct Options {
        int minuteMs = 60000; // how long a minute of a time race lasts
    };

    explicit WritingRoomPeer(Options options);
    WritingRoomPeer() : WritingRoomPeer(Options{}) {}
    ~WritingRoomPeer();

    // Starts the server: on a free port the first time, on the same port after stop().
    platform::Status start();
    // Kills the server at once, as a crash would; its rooms stay in the state file.
    void stop();
    bool isRunning() const { return _process.isRunning(); }

    QUrl address() const;

    // The next room list request answers 500.
    platform::Status failNextList();
    // The events the server received since it started, as {"event", "user_id"} objects.
    platform::Result<QJsonArray> received();
    // Sends an event with a payload (none when undefined) to every client.
    platform::Status emitToAll(const QString& event, const QJsonValue& payload = QJsonValue(QJsonValue::Undefined));

private:
    // A GET, or a POST of a JSON body.
    platform::Result<QByteArray> request(const QString& path, const std::optional<QByteArray>& postBody = std::nullopt);

    Options _options;
    QTemporaryDir _dir;
    PeerProcess _process;
    int _port = 0;
};
