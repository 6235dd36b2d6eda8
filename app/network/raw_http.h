#pragma once
// The raw client of the cloud drive's open API: requests to full addresses (or to paths under the
// server base address) with the caller's own headers, answered with the status, the headers and
// the body decoded as a JSON object. Every failure – no connection, a time-out, an answer outside
// 200..299 – is shown as a toast at the bottom of the window and handed back as a failure with
// that text, so callers can tell it from an answer. The one exception is status 429 (too many
// requests): that answer is handed over as it came, headers included and without a toast, so that
// the caller can wait as the server asks and try again.
//
// Callbacks run later on the UI thread and never after their context object is gone. Entries of a
// body map whose value is null are not sent. Bodies are never logged.
#include "platform/core/result.h"
#include "platform/http/http_client.h"

#include <QJsonObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

struct RawResponse {
    int status = 0;
    platform::http::Headers headers;
    // The body as a JSON object; none when it is no JSON object.
    std::optional<QJsonObject> data;

    // The value of a header, its name matched without regard to case; empty when absent.
    QByteArray header(const QByteArray& name) const;
};

class RawHttp {
public:
    static constexpr int kConnectTimeoutMs = 10000;
    static constexpr int kReceiveTimeoutMs = 20000;
    static constexpr int kTooManyRequests = 429;

    using Done = std::function<void(platform::Result<RawResponse>)>;

    // The transport: made at first use; an answer outside 200..299 is a failure.
    static platform::http::Client& client();

    // POST of the map: as JSON, or as a form when the caller's Content-Type says so.
    static void post(const QString& pathOrUrl, const QVariantMap& body, const platform::http::Headers& headers,
                     QObject* context, Done done);
    // PUT of the file's bytes, streamed, with the caller's headers.
    static void put(const QString& url, const QString& filePath, const platform::http::Headers& headers,
                    platform::http::ProgressCallback onSendProgress, QObject* context, Done done);

    // The address: the text itself when it begins with "http", else server base + path.
    static QString addressOf(const QString& pathOrUrl);
    // The map without its null entries.
    static QVariantMap withoutNulls(const QVariantMap& map);

private:
    static void send(platform::http::Request request, QObject* context, Done done);
};
