#pragma once
// What goes into and comes out of platform::http::Client.
#include "platform/http/cancel_token.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>

namespace platform::http {

using Headers = QList<QPair<QByteArray, QByteArray>>;
// (bytes done, bytes total; total is -1 when unknown)
using ProgressCallback = std::function<void(qint64 done, qint64 total)>;

struct Request {
    QByteArray method = "GET";
    // A full URL ("http://…") or a path joined to the client's base URL.
    QString path;
    // Added to the URL's query; values are written with QVariant::toString().
    QVariantMap query;
    Headers headers;
    QByteArray body;
    // Streamed upload: when set, the file's content is sent instead of `body`.
    QString bodyFile;
    CancelTokenPtr cancelToken;
    // Milliseconds; -1 takes the client's option, 0 means none.
    int connectTimeoutMs = -1;
    int receiveTimeoutMs = -1;
    ProgressCallback onSendProgress;
    ProgressCallback onReceiveProgress;
    // Download: when set, the answer's body goes to this file (written as a whole on success,
    // nothing left behind on failure) and Response::body stays empty.
    QString savePath;
    // An answer kept in memory (no savePath) that grows past this many bytes is broken off as a
    // transport failure, so a server cannot make the program hold an unbounded body.
    static constexpr qint64 kDefaultMaxBodyBytes = qint64(64) * 1024 * 1024;
    qint64 maxBodyBytes = kDefaultMaxBodyBytes;
    // Runs once when the request has ended, however it ended, even when the context is gone
    // and the callback is skipped (bookkeeping such as unfiling a cancel token).
    std::function<void()> onFinally;
    // Free-form values for interceptors (for example a flag that asks for no logging).
    QVariantMap extra;

    QByteArray header(const QByteArray& name) const;
    void setHeader(const QByteArray& name, const QByteArray& value);
    // Sets an application/x-www-form-urlencoded body from the map (keys sorted).
    void setFormBody(const QVariantMap& fields);
};

struct Response {
    int status = 0;
    Headers headers;
    QByteArray body;
    QUrl url;           // after redirects
    QString savedPath;  // the file written by a download

    QByteArray header(const QByteArray& name) const;
};

struct HttpError {
    enum class Kind {
        Cancelled,       // the token was cancelled (reason in `message`)
        ConnectTimeout,  // no connection within the connect time-out
        ReceiveTimeout,  // the connection went silent longer than the receive time-out
        BadStatus,       // an answer with a status outside 200–299 (`response` holds it)
        Transport,       // refused, reset, DNS, TLS and the like
        File,            // a download's file could not be written
        Rejected,        // an interceptor refused the request or the answer
    };
    Kind kind = Kind::Transport;
    QString message;
    Response response;  // filled for BadStatus and for failures after an answer began

    bool isCancel() const { return kind == Kind::Cancelled; }
};

// The outcome of one request: a response or an error.
struct Outcome {
    std::optional<Response> response;
    HttpError error;
    bool ok() const { return response.has_value(); }
};

} // namespace platform::http
