#pragma once
// Fetches a file from a full address into a local path, with progress (bytes received, and the
// total, or -1 when the answer is compressed or gives no length).
//
// The body goes to the path + ".part" (missing folders made) and only a whole transfer is renamed
// to the path, replacing an older file there; when the caller knows the size the file must have,
// a transfer of another size is a failure. A failure removes the ".part" and leaves an older file
// at the path as it was. The one shared
// client connects within 10 s and gives up on a transfer that stays silent for 50 s. Nothing is
// shown to the user; callers report failures.
#include "platform/http/http_types.h"

#include <QString>
#include <functional>
#include <optional>

class QObject;

class Downloader {
public:
    static constexpr int kConnectTimeoutMs = 10000;
    static constexpr int kSilenceTimeoutMs = 50000;
    static inline const QString kPartSuffix = QStringLiteral(".part");

    // Started and left to run: done(failed, path) is called once, failed = false when the file is
    // complete at the path.
    static void download(std::function<void(bool failed, const QString& path)> done,
                         platform::http::ProgressCallback onReceiveProgress, const QString& path, const QString& url,
                         std::optional<qint64> expectedSize = std::nullopt);
    // The path when the transfer ended with status 200, none otherwise (another status of 200..299
    // included). Not called once the context is gone (the transfer still ends and cleans up).
    static void downloadSync(platform::http::ProgressCallback onReceiveProgress, const QString& path,
                             const QString& url, QObject* context,
                             std::function<void(std::optional<QString> path)> done,
                             std::optional<qint64> expectedSize = std::nullopt);

    // The shared client (made at first use); tests shorten its time-outs.
    static platform::http::Client& client();
};
