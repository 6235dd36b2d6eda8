#include "writing_room_peer.h"

#include "wait_until.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

WritingRoomPeer::WritingRoomPeer(Options options) : _options(options) {}

WritingRoomPeer::~WritingRoomPeer()
{
    stop();
}

QUrl WritingRoomPeer::address() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(_port));
}

platform::Status WritingRoomPeer::start()
{
    const QString peers = QStringLiteral(PENNOVA_PEERS_DIR);
    if (!QFileInfo::exists(peers + QStringLiteral("/node_modules/socket.io")))
        return platform::Status::failure(QStringLiteral("the test peers' npm packages are missing: run scripts/setup"));
    if (!_dir.isValid())
        return platform::Status::failure(QStringLiteral("no temporary folder for the stand-in's state"));
    static const QRegularExpression listening(QStringLiteral("listening (\\d+)\\n"));
    // The state path stays the same for the fixture's life, so each start() hands the server the
    // file its predecessor used.
    const auto started = _process.start(
        QStringLiteral("node"),
        {peers + QStringLiteral("/writing_room_server.js"), QStringLiteral("--port"), QString::number(_port),
         QStringLiteral("--minute-ms"), QString::number(_options.minuteMs), QStringLiteral("--state"),
         _dir.filePath(QStringLiteral("rooms.json"))},
        listening, QProcessEnvironment::systemEnvironment(), peers);
    if (!started)
        return platform::Status::failure(started.error());
    _port = started->captured(1).toInt();
    return {};
}

void WritingRoomPeer::stop()
{
    _process.stop();
}

platform::Result<QByteArray> WritingRoomPeer::request(const QString& path, const std::optional<QByteArray>& postBody)
{
    QNetworkAccessManager manager;
    QUrl url = address();
    url.setPath(path);
    QNetworkRequest asked(url);
    asked.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply* reply = postBody ? manager.post(asked, *postBody) : manager.get(asked);
    // The reply finishes only through the event loop, which waitUntil() runs; after ten seconds
    // the request is aborted and reported as unanswered.
    if (!waitUntil([reply] { return reply->isFinished(); }, 10000)) {
        reply->abort();
        reply->deleteLater();
        return platform::Error{QStringLiteral("the stand-in did not answer ") + path};
    }
    // Deletion is deferred until control returns to an event loop, so the error and the body can
    // still be read below.
    reply->deleteLater();
    // An HTTP error status such as 500 counts as an error here too, not only a failed connection.
    if (reply->error() != QNetworkReply::NoError)
        return platform::Error{reply->errorString()};
    return reply->readAll();
}

platform::Status WritingRoomPeer::failNextList()
{
    const auto answer = request(QStringLiteral("/test/fail_next_list"));
    if (!answer)
        return platform::Status::failure(answer.error());
    return {};
}

platform::Result<QJsonArray> WritingRoomPeer::received()
{
    const auto answer = request(QStringLiteral("/test/received"));
    if (!answer)
        return platform::Error{answer.error()};
    // A body that is not a JSON array comes out as an empty array, not as an error.
    return QJsonDocument::fromJson(*answer).array();
}

platform::Status WritingRoomPeer::emitToAll(const QString& event, const QJsonValue& payload)
{
    QJsonObject order{{QStringLiteral("event"), event}};
    // Undefined leaves the key out, while a JSON null is still sent as "payload": null.
    if (!payload.isUndefined())
        order.insert(QStringLiteral("payload"), payload);
    const auto answer = request(QStringLiteral("/test/emit"), QJsonDocument(order).toJson(QJsonDocument::Compact));
    if (!answer)
        return platform::Status::failure(answer.error());
    return {};
}
