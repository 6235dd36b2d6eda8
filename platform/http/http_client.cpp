#include "platform/http/http_client.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>
#include <QUrlQuery>

namespace platform::http {

Q_LOGGING_CATEGORY(lcHttp, "pennova.http", QtWarningMsg)

namespace http_client_detail {

HttpError makeError(HttpError::Kind kind, QString message)
{
    HttpError e;
    e.kind = kind;
    e.message = std::move(message);
    return e;
}

const char* kindName(HttpError::Kind kind)
{
    switch (kind) {
    case HttpError::Kind::Cancelled: return "cancelled";
    case HttpError::Kind::ConnectTimeout: return "connect-timeout";
    case HttpError::Kind::ReceiveTimeout: return "receive-timeout";
    case HttpError::Kind::BadStatus: return "bad-status";
    case HttpError::Kind::Transport: return "transport";
    case HttpError::Kind::File: return "file";
    case HttpError::Kind::Rejected: return "rejected";
    }
    return "";
}

// The body length the answer announced, when its bytes arrive as sent: -1 without a
// Content-Length or with a content coding (whose length is that of the coded bytes).
qint64 announcedBodyLength(const Response& response)
{
    const QByteArray coding = response.header("Content-Encoding").trimmed().toLower();
    if (!coding.isEmpty() && coding != "identity")
        return -1;
    const QByteArray length = response.header("Content-Length").trimmed();
    bool ok = false;
    const qint64 value = length.toLongLong(&ok);
    return ok && value >= 0 ? value : -1;
}

} // namespace http_client_detail

using http_client_detail::kindName;
using http_client_detail::makeError;

struct Client::Call {
    Request request;
    QPointer<QObject> context;
    bool hasContext = false;
    DoneCallback done;
    QPointer<QNetworkReply> reply;
    std::unique_ptr<QSaveFile> file;
    qint64 written = 0;                    // body bytes a download wrote to its file
    QTimer* connectTimer = nullptr;
    QTimer* receiveTimer = nullptr;
    std::optional<HttpError> abortReason;  // why we aborted the reply ourselves
    bool silent = false;                   // the context is gone: finish without calling back
    bool finished = false;

    bool contextAlive() const { return !hasContext || context; }
};

Client::Client(Options options, QObject* parent)
    : QObject(parent), _options(std::move(options)), _manager(new QNetworkAccessManager(this))
{
}

Client::~Client()
{
    // Replies are children of the manager and go with it; their calls end here without callbacks
    // (their onFinally bookkeeping still runs).
    const auto live = _live;
    for (const auto& call : live) {
        call->silent = true;
        finish(call, Outcome{std::nullopt, makeError(HttpError::Kind::Cancelled, QStringLiteral("client closed"))});
    }
}

void Client::addInterceptor(std::shared_ptr<Interceptor> interceptor)
{
    if (interceptor)
        _interceptors.push_back(std::move(interceptor));
}

QUrl Client::resolve(const Request& request) const
{
    QUrl url;
    const QString& path = request.path;
    if (path.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || path.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) || _options.baseUrl.isEmpty()) {
        url = QUrl(path);
    } else {
        QString base = _options.baseUrl.toString();
        if (base.endsWith(QLatin1Char('/')) && path.startsWith(QLatin1Char('/')))
            base.chop(1);
        else if (!base.endsWith(QLatin1Char('/')) && !path.startsWith(QLatin1Char('/')) && !path.isEmpty())
            base += QLatin1Char('/');
        url = QUrl(base + path);
    }
    if (!request.query.isEmpty()) {
        QUrlQuery query(url);
        for (auto it = request.query.cbegin(); it != request.query.cend(); ++it)
            query.addQueryItem(it.key(), it.value().toString());
        url.setQuery(query);
    }
    return url;
}

void Client::send(Request request, QObject* context, DoneCallback done)
{
    auto call = std::make_shared<Call>();
    call->request = std::move(request);
    call->context = context;
    call->hasContext = context != nullptr;
    call->done = std::move(done);
    ++_inFlight;
    _live.insert(call);

    std::optional<HttpError> refused;
    for (const auto& interceptor : _interceptors) {
        if ((refused = interceptor->onRequest(call->request)))
            break;
    }
    if (!refused && call->request.cancelToken && call->request.cancelToken->isCancelled())
        refused = HttpError{HttpError::Kind::Cancelled, call->request.cancelToken->reason(), {}};
    if (refused) {
        QPointer<Client> self(this);
        QMetaObject::invokeMethod(this, [self, call, error = *refused] {
            if (self)
                self->finish(call, Outcome{std::nullopt, error});
        }, Qt::QueuedConnection);
        return;
    }
    start(call);
}

void Client::download(const QString& url, const QString& savePath, QObject* context, DoneCallback done,
                      ProgressCallback onReceiveProgress, CancelTokenPtr cancelToken)
{
    Request r;
    r.path = url;
    r.savePath = savePath;
    r.onReceiveProgress = std::move(onReceiveProgress);
    r.cancelToken = std::move(cancelToken);
    send(std::move(r), context, std::move(done));
}



void Client::start(std::shared_ptr<Call> call)
{
    Request& r = call->request;
    const QUrl url = resolve(r);
    QNetworkRequest nr(url);
    for (const auto& [k, v] : _options.headers)
        if (r.header(k).isNull())
            nr.setRawHeader(k, v);
    for (const auto& [k, v] : r.headers)
        nr.setRawHeader(k, v);

    if (!r.savePath.isEmpty()) {
        QDir().mkpath(QFileInfo(r.savePath).absolutePath());
        call->file = std::make_unique<QSaveFile>(r.savePath);
        if (!call->file->open(QIODevice::WriteOnly)) {
            QPointer<Client> self(this);
            const HttpError error = makeError(HttpError::Kind::File,
                QStringLiteral("无法写入文件：%1").arg(QDir::toNativeSeparators(r.savePath)));
            call->file.reset();
            QMetaObject::invokeMethod(this, [self, call, error] {
                if (self)
                    self->finish(call, Outcome{std::nullopt, error});
            }, Qt::QueuedConnection);
            return;
        }
    }

    QNetworkReply* reply = nullptr;
    if (!r.bodyFile.isEmpty()) {
        auto* device = new QFile(r.bodyFile);
        if (!device->open(QIODevice::ReadOnly)) {
            delete device;
            QPointer<Client> self(this);
            const HttpError error = makeError(HttpError::Kind::File,
                QStringLiteral("无法读取文件：%1").arg(QDir::toNativeSeparators(r.bodyFile)));
            QMetaObject::invokeMethod(this, [self, call, error] {
                if (self)
                    self->finish(call, Outcome{std::nullopt, error});
            }, Qt::QueuedConnection);
            return;
        }
        nr.setHeader(QNetworkRequest::ContentLengthHeader, device->size());
        reply = _manager->sendCustomRequest(nr, r.method, device);
        device->setParent(reply);
    } else if (r.method == "GET" && r.body.isEmpty()) {
        reply = _manager->get(nr);
    } else {
        reply = _manager->sendCustomRequest(nr, r.method, r.body);
    }
    call->reply = reply;

    const int connectMs = r.connectTimeoutMs >= 0 ? r.connectTimeoutMs : _options.connectTimeoutMs;
    const int receiveMs = r.receiveTimeoutMs >= 0 ? r.receiveTimeoutMs : _options.receiveTimeoutMs;
    std::weak_ptr<Call> weak = call;

    auto abortWith = [weak](HttpError error) {
        if (auto c = weak.lock()) {
            if (c->abortReason || !c->reply)
                return;
            c->abortReason = std::move(error);
            c->reply->abort();
        }
    };

    if (connectMs > 0) {
        call->connectTimer = new QTimer(reply);
        call->connectTimer->setSingleShot(true);
        connect(call->connectTimer, &QTimer::timeout, reply, [abortWith, connectMs] {
            abortWith(makeError(HttpError::Kind::ConnectTimeout,
                                QStringLiteral("连接超时（%1 秒）").arg(connectMs / 1000.0)));
        });
        call->connectTimer->start(connectMs);
    }
    if (receiveMs > 0) {
        call->receiveTimer = new QTimer(reply);
        call->receiveTimer->setSingleShot(true);
        call->receiveTimer->setInterval(receiveMs);
        connect(call->receiveTimer, &QTimer::timeout, reply, [abortWith, receiveMs] {
            abortWith(makeError(HttpError::Kind::ReceiveTimeout,
                                QStringLiteral("接收超时（%1 秒）").arg(receiveMs / 1000.0)));
        });
    }
    // Any sign of life ends the connect phase and restarts the silence clock.
    auto alive = [weak] {
        if (auto c = weak.lock()) {
            if (c->connectTimer)
                c->connectTimer->stop();
            if (c->receiveTimer)
                c->receiveTimer->start();
        }
    };
    connect(reply, &QNetworkReply::requestSent, reply, alive);
    connect(reply, &QNetworkReply::metaDataChanged, reply, alive);
    connect(reply, &QNetworkReply::uploadProgress, reply, [weak, alive](qint64 sent, qint64 total) {
        if (sent > 0)
            alive();
        if (auto c = weak.lock(); c && c->request.onSendProgress && c->contextAlive())
            c->request.onSendProgress(sent, total);
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [weak, alive, abortWith](qint64 received, qint64 total) {
        alive();
        if (auto c = weak.lock(); c && !c->file && received > c->request.maxBodyBytes) {
            abortWith(makeError(HttpError::Kind::Transport, QStringLiteral("服务器的回答过大（超过 %1 MB）")
                                                                .arg(c->request.maxBodyBytes / (1024 * 1024))));
            return;
        }
        // A download reports what it wrote (below): the toolkit holds back progress signals that
        // come within 100 ms of each other, so a transfer that stops early never reported its bytes.
        if (auto c = weak.lock(); c && !c->file && c->request.onReceiveProgress && c->contextAlive())
            c->request.onReceiveProgress(received, total);
    });
    connect(reply, &QNetworkReply::readyRead, reply, [weak, abortWith, alive] {
        alive();
        auto c = weak.lock();
        if (!c || !c->file || !c->reply)
            return;
        const QByteArray chunk = c->reply->readAll();
        c->written += chunk.size();
        if (c->file->write(chunk) != chunk.size()) {
            abortWith(makeError(HttpError::Kind::File, QStringLiteral("无法写入文件：%1")
                                    .arg(QDir::toNativeSeparators(c->request.savePath))));
            return;
        }
        if (!chunk.isEmpty() && c->request.onReceiveProgress && c->contextAlive()) {
            const QVariant total = c->reply->header(QNetworkRequest::ContentLengthHeader);
            c->request.onReceiveProgress(c->written, total.isValid() ? total.toLongLong() : -1);
        }
    });
    if (r.cancelToken) {
        connect(r.cancelToken.get(), &CancelToken::cancelled, reply, [abortWith](const QString& reason) {
            abortWith(makeError(HttpError::Kind::Cancelled, reason));
        });
    }
    if (call->hasContext) {
        connect(call->context.data(), &QObject::destroyed, reply, [weak, abortWith] {
            if (auto c = weak.lock())
                c->silent = true;
            abortWith(makeError(HttpError::Kind::Cancelled, QStringLiteral("context destroyed")));
        });
    }

    QPointer<Client> self(this);
    connect(reply, &QNetworkReply::finished, this, [self, call] {
        QNetworkReply* reply = call->reply;
        if (!self || !reply)
            return;
        reply->deleteLater();
        Response response;
        response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        response.url = reply->url();
        for (const auto& pair : reply->rawHeaderPairs())
            response.headers.append(pair);
        if (!reply->isOpen()) {
            // Aborted: nothing left to read.
        } else if (call->file) {
            const QByteArray rest = reply->readAll();
            call->written += rest.size();
            if (!rest.isEmpty() && call->file->write(rest) != rest.size() && !call->abortReason) {
                call->abortReason = makeError(HttpError::Kind::File, QStringLiteral("无法写入文件：%1")
                                                  .arg(QDir::toNativeSeparators(call->request.savePath)));
            } else if (!rest.isEmpty() && call->request.onReceiveProgress && call->contextAlive()) {
                const QVariant total = reply->header(QNetworkRequest::ContentLengthHeader);
                call->request.onReceiveProgress(call->written, total.isValid() ? total.toLongLong() : -1);
            }
        } else {
            response.body = reply->readAll();
        }

        Outcome outcome;
        if (call->abortReason) {
            outcome.error = *call->abortReason;
            outcome.error.response = response;
        } else if (response.status == 0) {
            outcome.error = makeError(HttpError::Kind::Transport, reply->errorString());
        } else if (!self->_options.acceptAnyStatus && (response.status < 200 || response.status > 299)) {
            outcome.error = makeError(HttpError::Kind::BadStatus,
                                      QStringLiteral("服务器返回错误状态 %1").arg(response.status));
            outcome.error.response = response;
        } else if (reply->error() != QNetworkReply::NoError && response.status >= 200 && response.status <= 299) {
            // An answer that began well but broke off (connection reset mid-body).
            outcome.error = makeError(HttpError::Kind::Transport, reply->errorString());
            outcome.error.response = response;
        } else if (const qint64 announced = http_client_detail::announcedBodyLength(response);
                   call->file && announced >= 0 && announced != call->written) {
            // A connection that closed early can end without an error from the transport: only
            // the announced length tells a cut-short file from a whole one.
            outcome.error = makeError(HttpError::Kind::Transport, QStringLiteral("下载不完整：收到 %1 字节，应为 %2 字节")
                                                                      .arg(call->written).arg(announced));
            outcome.error.response = response;
        } else {
            if (call->file) {
                if (call->file->commit()) {
                    call->file.reset();
                    response.savedPath = call->request.savePath;
                } else {
                    outcome.error = makeError(HttpError::Kind::File, QStringLiteral("无法写入文件：%1")
                                                  .arg(QDir::toNativeSeparators(call->request.savePath)));
                    call->file.reset();
                    self->finish(call, outcome);
                    return;
                }
            }
            outcome.response = response;
        }
        self->finish(call, outcome);
    });
}

void Client::finish(const std::shared_ptr<Call>& call, Outcome outcome)
{
    if (call->finished)
        return;
    call->finished = true;
    --_inFlight;
    _live.erase(call);
    if (call->file) {
        call->file->cancelWriting();
        call->file.reset();
    }
    if (call->connectTimer)
        call->connectTimer->stop();
    if (call->receiveTimer)
        call->receiveTimer->stop();

    const Request& r = call->request;
    if (r.onFinally)
        r.onFinally();
    if (outcome.ok()) {
        for (const auto& interceptor : _interceptors) {
            if (auto error = interceptor->onResponse(r, *outcome.response)) {
                outcome.error = *error;
                outcome.response.reset();
                break;
            }
        }
    }
    if (!outcome.ok()) {
        for (const auto& interceptor : _interceptors) {
            if (auto recovered = interceptor->onError(r, outcome.error)) {
                outcome.response = *recovered;
                break;
            }
        }
    }
    const int status = outcome.ok() ? outcome.response->status : outcome.error.response.status;
    // Method, path and status only: queries, headers, bodies and error texts (which may quote
    // the full URL) can carry credentials.
    qCInfo(lcHttp).noquote() << r.method << resolve(r).path() << status
                             << (outcome.ok() ? "" : kindName(outcome.error.kind));
    if (call->silent || !call->contextAlive() || !call->done)
        return;
    auto done = std::move(call->done);
    done(outcome);
}

} // namespace platform::http
