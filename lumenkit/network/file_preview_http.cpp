/*
 * Downloads files through one shared client and saves them in a given folder under the last
 * segment of the name supplied. downloadFile() hands the transfer to Http::download() and reduces
 * its outcome to a path, nothing or an error.
 */
#include "lumenkit/network/file_preview_http.h"

Http& FilePreviewHttp::http()
{
    // The base address is read once, at this first call, so the file server host has to be set
    // before it.
    static std::unique_ptr<Http> instance = Http::withDefault({std::make_shared<LoggerInterceptorsWrapper>()});
    return *instance;
}

std::optional<QString> FilePreviewHttp::safeFileName(const QString& serverName)
{
    QString name = serverName;
    // With one kind of separator left, a single split is enough: "a\b/c.ttf" gives "c.ttf".
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.section(QLatin1Char('/'), -1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QChar(0)))
        return std::nullopt;
    return name;
}

void FilePreviewHttp::downloadFile(const QString& url, const QString& folder, const QString& fileName,
                                   platform::http::ProgressCallback progress, QObject* context, Done done,
                                   int stallTimeoutMs)
{
    const auto name = safeFileName(fileName);
    if (!name) {
        QPointer<QObject> guard(context);
        // A null guard alone could mean either that no context was given, when done must still
        // run, or that the context has been destroyed, when it must not.
        const bool hasContext = context != nullptr;
        const QString refused = QStringLiteral("文件名无效：%1").arg(fileName);
        // Later, like every other outcome.
        QMetaObject::invokeMethod(&http().client(), [guard, hasContext, done, refused] {
            if (!hasContext || guard)
                done(platform::Error{refused});
        }, Qt::QueuedConnection);
        return;
    }
    const QString path = folder + *name;
    http().download(url, path, std::move(progress), context, [done, path](const platform::http::Outcome& o) {
        if (!o.ok()) {
            done(platform::Error{o.error.message});
            return;
        }
        if (o.response->status == 200)
            done(std::optional<QString>(path));
        else
            done(std::optional<QString>());
    }, stallTimeoutMs);
}
