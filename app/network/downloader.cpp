/*
 * Both public calls hand their target, progress callback and size to fetch, which sends the
 * request on one shared client, checks the outcome and moves the finished file into place. They
 * differ in which statuses count as a file and in whether a context object can silence the
 * callbacks. The result is reported last, after the ".part" file has been renamed or removed.
 */
#include "app/network/downloader.h"

#include "platform/http/http_client.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace downloader {

// Whether the transfer came to a file at the path.
using Finish = std::function<void(bool complete)>;

// `wholeStatus`: the answer statuses whose body counts as the file (others are dropped).
void fetch(const QString& path, const QString& url, platform::http::ProgressCallback progress,
           std::optional<qint64> expectedSize, std::function<bool(int)> wholeStatus, Finish finish)
{
    // The ".part" file lies in the target's own folder ("a/b.zip.part" for "a/b.zip"), so the
    // final rename stays within one folder.
    const QString part = path + Downloader::kPartSuffix;
    platform::http::Request request;
    request.path = url;
    request.savePath = part;
    request.onReceiveProgress = std::move(progress);
    // The transfer runs on the client itself, so it always ends and cleans up, whoever asked.
    Downloader::client().send(std::move(request), &Downloader::client(),
                              [path, part, expectedSize, wholeStatus = std::move(wholeStatus),
                               finish = std::move(finish)](const platform::http::Outcome& outcome) {
                                  // An outcome the client accepts can still be refused here: 206
                                  // passes the range test of download but not the exact test of
                                  // downloadSync. The body is already on disk by then and has to
                                  // be removed.
                                  if (outcome.ok() && !wholeStatus(outcome.response->status)) {
                                      QFile::remove(part);
                                      // The log lines give statuses, error kinds and sizes, and
                                      // leave out the address.
                                      qDebug().noquote() << "download dropped: status" << outcome.response->status;
                                      finish(false);
                                      return;
                                  }
                                  if (!outcome.ok()) {
                                      // The client leaves nothing at the ".part" path on failure; an
                                      // older ".part" of a run that died may still be there.
                                      QFile::remove(part);
                                      qDebug().noquote() << "download failed:" << int(outcome.error.kind)
                                                         << "status" << outcome.error.response.status;
                                      finish(false);
                                      return;
                                  }
                                  const qint64 got = QFileInfo(part).size();
                                  // Without an expected size this check is skipped; an expected
                                  // size of 0 does count and demands an empty file. With 1000
                                  // expected and 900 received, the part is deleted before an older
                                  // file at the path is touched.
                                  if (expectedSize && got != *expectedSize) {
                                      QFile::remove(part);
                                      qDebug().noquote() << "download failed: received" << got << "bytes, expected"
                                                         << *expectedSize;
                                      finish(false);
                                      return;
                                  }
                                  // A folder standing at the path cannot be replaced by a file.
                                  if (QFileInfo(path).isDir() || (QFileInfo::exists(path) && !QFile::remove(path))
                                      || !QFile::rename(part, path)) {
                                      QFile::remove(part);
                                      qDebug().noquote() << "download failed: the file could not be put in place";
                                      finish(false);
                                      return;
                                  }
                                  // Called after the rename, so the receiver finds the file under
                                  // its final name.
                                  finish(true);
                              });
}

} // namespace downloader

platform::http::Client& Downloader::client()
{
    // Built once, at the first call, and shared from then on. The application object is read at
    // that moment, so first use belongs after its construction.
    static platform::http::Client* shared = [] {
        platform::http::Options options;
        options.connectTimeoutMs = kConnectTimeoutMs;
        options.receiveTimeoutMs = kSilenceTimeoutMs;
        return new platform::http::Client(options, QCoreApplication::instance());
    }();
    return *shared;
}

void Downloader::download(std::function<void(bool failed, const QString& path)> done,
                          platform::http::ProgressCallback onReceiveProgress, const QString& path, const QString& url,
                          std::optional<qint64> expectedSize)
{
    // complete is turned round into failed for the caller. No context guards these callbacks, so
    // what they capture must stay valid until the transfer ends.
    downloader::fetch(path, url, std::move(onReceiveProgress), expectedSize,
                      [](int status) { return status >= 200 && status <= 299; },
                      [path, done = std::move(done)](bool complete) { done(!complete, path); });
}

void Downloader::downloadSync(platform::http::ProgressCallback onReceiveProgress, const QString& path,
                              const QString& url, QObject* context,
                              std::function<void(std::optional<QString> path)> done, std::optional<qint64> expectedSize)
{
    QPointer<QObject> guard(context);
    // A null guard alone could mean that no context was given or that it has been destroyed; this
    // flag keeps the two apart. Without a context the callbacks run unconditionally.
    const bool bound = context != nullptr;
    platform::http::ProgressCallback progress;
    // An empty callback stays empty. Wrapped in the lambda it would look callable, and calling it
    // would throw std::bad_function_call.
    if (onReceiveProgress)
        progress = [guard, bound, onReceiveProgress = std::move(onReceiveProgress)](qint64 received, qint64 total) {
            if (!bound || guard)
                onReceiveProgress(received, total);
        };
    // A partial or empty answer (206, 204) is no file to use.
    downloader::fetch(path, url, std::move(progress), expectedSize, [](int status) { return status == 200; },
                      [path, guard, bound, done = std::move(done)](bool complete) {
                          // Only the report is dropped when the context is gone; fetch has already
                          // put the file in place or cleaned up.
                          if (bound && !guard)
                              return;
                          done(complete ? std::optional<QString>(path) : std::nullopt);
                      });
}
