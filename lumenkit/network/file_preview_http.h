#pragma once
// Downloads from the library's file server (online fonts and the like).
#include "lumenkit/network/http.h"
#include "platform/core/result.h"

#include <optional>

class FilePreviewHttp {
public:
    // The file-server client, made at first use with one LoggerInterceptorsWrapper.
    static Http& http();

    // The name a server gave, reduced to a plain file name: the last path segment (either
    // separator); empty, "." and ".." are refused (nullopt).
    static std::optional<QString> safeFileName(const QString& serverName);

    // Downloads the URL to folder + fileName (folder ends with a separator; the name is reduced
    // with safeFileName first). The callback gets the path on status 200, nullopt on another
    // success status, and an error for a refused name, a failed transfer (also one cut short of its
    // Content-Length) or a refused status. A download that receives nothing for stallTimeoutMs
    // fails, so a caller that blocks input while it runs always gets its answer.
    static constexpr int kStallTimeoutMs = 30000;
    using Done = std::function<void(const platform::Result<std::optional<QString>>& result)>;
    static void downloadFile(const QString& url, const QString& folder, const QString& fileName,
                             platform::http::ProgressCallback progress, QObject* context, Done done,
                             int stallTimeoutMs = kStallTimeoutMs);
};
