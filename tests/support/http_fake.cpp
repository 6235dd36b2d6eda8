/*
 * Answers HTTP requests over loopback sockets, driven by the event loop of the thread that owns
 * the object. Each accepted connection gets a buffer that collects bytes until one whole request
 * is there; the request is then parsed, recorded, matched to an answer and answered at once or
 * from a timer. A buffer entry lives until its socket disconnects, so the same map also serves as
 * the list of open connections. Written answers end by closing the connection, unless they are
 * told to stall.
 */
#include "http_fake.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

QByteArray FakeRequest::header(const QByteArray& name) const
{
    // The first match wins; a missing header and one with an empty value both come back empty.
    for (const auto& [k, v] : headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

HttpFake::HttpFake(QObject* parent) : QObject(parent), _server(new QTcpServer(this))
{
    // Port 0 lets the system pick a free port, so test processes running side by side don't
    // collide.
    const bool listening = _server->listen(QHostAddress::LocalHost, 0);
    Q_ASSERT(listening);
    Q_UNUSED(listening);
    connect(_server, &QTcpServer::newConnection, this, &HttpFake::onNewConnection);
}

HttpFake::~HttpFake()
{
    // keys() is a copy, which matters because abort() emits disconnected and that slot erases the
    // socket's entry from the map.
    for (auto* socket : _buffers.keys())
        socket->abort();
}

quint16 HttpFake::port() const { return _server->serverPort(); }

QUrl HttpFake::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port()));
}

QString HttpFake::url(const QString& path) const
{
    // The base URL already ends in a slash, so "/a" loses its own and gives the same address as
    // "a".
    return baseUrl().toString() + (path.startsWith(QLatin1Char('/')) ? path.mid(1) : path);
}

void HttpFake::on(const QByteArray& method, const QString& path, FakeAnswer answer)
{
    _fixed.insert(QString::fromLatin1(method) + QLatin1Char(' ') + path, std::move(answer));
}

void HttpFake::enqueue(FakeAnswer answer) { _queue.append(std::move(answer)); }

void HttpFake::setHandler(std::function<FakeAnswer(const FakeRequest&)> handler) { _handler = std::move(handler); }

bool HttpFake::waitForRequests(int n, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The server shares this thread, so requests can arrive only while events are processed here.
    while (_requests.size() < n && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return _requests.size() >= n;
}

int HttpFake::openConnections() const { return int(_buffers.size()); }

void HttpFake::onNewConnection()
{
    while (QTcpSocket* socket = _server->nextPendingConnection()) {
        _buffers.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        // The slot runs inside the socket's own signal, hence deleteLater() and not delete.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            _buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void HttpFake::onReadable(QTcpSocket* socket)
{
    QByteArray& buffer = _buffers[socket];
    buffer += socket->readAll();
    while (true) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        // Splitting at '\n' leaves a '\r' on each line, which trimmed() takes off.
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        FakeRequest request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        const QUrl target(QString::fromLatin1(first.value(1)));
        request.path = target.path();
        request.query = QUrlQuery(target);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                length = value.toLongLong();
        }
        // With headerEnd 50 and length 10 the buffer must hold 64 bytes, 4 of them the blank line.
        // Until then nothing is consumed, and the next readyRead parses from the start again.
        if (buffer.size() < headerEnd + 4 + length)
            return;  // wait for the rest of the body
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);
        // Recorded before the answer is chosen, so a request left hanging still counts in
        // waitForRequests().
        _requests.append(request);
        const FakeAnswer answer = answerFor(request);
        if (answer.neverAnswer)
            return;
        if (answer.delayMs > 0) {
            // The client may hang up during the delay; the guard is null once the socket is
            // deleted.
            QPointer<QTcpSocket> guard(socket);
            QTimer::singleShot(answer.delayMs, this, [this, guard, answer] {
                if (guard)
                    respond(guard, answer);
            });
        } else {
            respond(socket, answer);
        }
        // respond() may already have disconnected the socket and erased its buffer, so the
        // reference must not be used again.
        return;  // one request per connection: every answer closes it
    }
}

FakeAnswer HttpFake::answerFor(const FakeRequest& request)
{
    if (!_queue.isEmpty())
        return _queue.takeFirst();
    const QString key = QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path;
    if (_fixed.contains(key))
        return _fixed.value(key);
    if (_handler)
        return _handler(request);
    return _fallback;
}

void HttpFake::respond(QTcpSocket* socket, const FakeAnswer& answer)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " Scripted\r\n";
    for (const auto& [k, v] : answer.headers)
        head += k + ": " + v + "\r\n";
    if (answer.sendLength)
        head += "Content-Length: " + QByteArray::number(answer.announcedLength.value_or(answer.body.size())) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    // Returning without a disconnect leaves the client waiting for the remaining bytes.
    if (answer.stallAfterBytes) {
        socket->write(answer.body.left(*answer.stallAfterBytes));
        socket->flush();
        return;
    }
    socket->write(answer.closeAfterBytes ? answer.body.left(*answer.closeAfterBytes) : answer.body);
    socket->flush();
    // Unlike abort(), this lets unsent bytes go out before the socket closes.
    socket->disconnectFromHost();
}
