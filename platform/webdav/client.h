#pragma once
// A WebDAV client on platform/http: ping, make a folder, list a folder (PROPFIND of depth 1),
// remove, upload a file, rename (move) a file and download to a file with progress, with HTTP basic authentication and
// connect, receive and send time-outs.
//
// Remote paths follow RemotePath's rule: they are read from the server address's own path, with or
// without a leading "/". Callbacks run once, later, on the UI thread, never after their context
// object is gone. A failure carries the HTTP error (status and answer text when the server
// answered) with a message that says what went wrong in words a user can act on.
//
// A download is written to a temporary file beside the target and renamed over it only once the
// whole answer has arrived, so a broken transfer never leaves a file that looks complete and never
// spoils an older file of that name.
#include "platform/http/http_client.h"
#include "platform/webdav/file_info.h"

#include <QObject>
#include <QUrl>
#include <optional>

namespace platform::webdav {

struct ClientOptions {
    QUrl address;              // "https://dav.example.com/dav/"
    QString user;
    QString password;
    int connectTimeoutMs = 10000;
    int receiveTimeoutMs = 50000;
    // The longest an upload may stall. The receive and send time-outs both measure silence on
    // the connection; the longer of the two applies to every request.
    int sendTimeoutMs = 50000;
};

using Error = http::HttpError;
using StatusCallback = std::function<void(const std::optional<Error>& error)>;
using ListCallback = std::function<void(const QList<FileInfo>& files, const std::optional<Error>& error)>;

class Client : public QObject {
    Q_OBJECT
public:
    explicit Client(ClientOptions options, QObject* parent = nullptr);
    ~Client() override;

    const ClientOptions& options() const { return _options; }

    // Asks the server for its root folder: reachable, and the user and password are accepted.
    void ping(QObject* context, StatusCallback done);
    // Makes one folder (its parent must exist); a folder that is already there is no error.
    void makeFolder(const QString& remotePath, QObject* context, StatusCallback done);
    // The entries of a folder, without the folder itself, in the server's order.
    void list(const QString& remotePath, QObject* context, ListCallback done);
    // Removes a file or a folder; one that is already gone is no error.
    void remove(const QString& remotePath, QObject* context, StatusCallback done);
    void upload(const QString& localFile, const QString& remotePath, QObject* context, StatusCallback done,
                http::ProgressCallback onProgress = {});
    // Renames a file on the server in one step (MOVE), so that it appears under its new name only
    // whole. Without overwrite, a file already at the target is an error (HTTP 412) and stays.
    void move(const QString& fromPath, const QString& toPath, bool overwrite, QObject* context, StatusCallback done);
    // Replaces localFile (its folder is created) once the whole file has arrived.
    void download(const QString& remotePath, const QString& localFile, QObject* context, StatusCallback done,
                  http::ProgressCallback onProgress = {});

private:
    void send(http::Request request, const QString& remotePath, QObject* context, StatusCallback done,
              std::function<bool(int status)> alsoSuccess = {});
    void failLater(const QString& message, QObject* context, StatusCallback done);

    ClientOptions _options;
    http::Client* _http;
};

} // namespace platform::webdav
