/*
 * Fetches pictures over one shared network access with a disk cache and keeps the decoded images
 * by address. A first call of picture starts a load and returns an empty Loading entry; when the
 * reply finishes, the entry becomes Ready or Failed and the arrived signal sends painters back to
 * picture. The size limit is checked both while bytes arrive and again on the finished reply.
 */
#include "lumenkit/widgets/view/rv_web_pictures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPointer>
#include <QStandardPaths>

QNetworkAccessManager* RvWebPictures::network()
{
    // The application object owns the manager, so the pointer turns null when it is destroyed and
    // a later call builds a new one.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(qApp);
        auto* cache = new QNetworkDiskCache(manager);
        cache->setCacheDirectory(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                                 QStringLiteral("/rv_image"));
        manager->setCache(cache);
    }
    return manager;
}

QNetworkReply* RvWebPictures::get(const QUrl& address, qint64 maxBytes)
{
    QNetworkRequest request{address};
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    QNetworkReply* reply = network()->get(request);
    // The announced length comes with the first progress report, before the body is kept.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxBytes](qint64 received, qint64 total) {
        // The total is -1 while the length is unknown; then the received count alone decides.
        if (received > maxBytes || total > maxBytes)
            reply->abort();
    });
    return reply;
}

std::optional<QByteArray> RvWebPictures::body(QNetworkReply* reply, qint64 maxBytes)
{
    // The last progress report comes with the end of the body, when aborting no longer fails the
    // answer: a body that arrived whole beyond the limit is refused here.
    const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    // A missing length header reads as 0 and so passes, leaving the bytes at hand to be checked.
    if (reply->error() != QNetworkReply::NoError || reply->bytesAvailable() > maxBytes || announced > maxBytes)
        return std::nullopt;
    return reply->readAll();
}

RvWebPictures& RvWebPictures::shared()
{
    static QPointer<RvWebPictures> pictures;
    if (!pictures)
        pictures = new RvWebPictures(qApp);
    return *pictures;
}

RvWebPictures::Picture RvWebPictures::picture(const QString& address)
{
    const auto it = _pictures.constFind(address);
    if (it != _pictures.constEnd())
        return *it;
    load(address);
    return {};
}

void RvWebPictures::load(const QString& address)
{
    if (_pictures.size() >= kMaxKept) {
        // Loading entries stay, so an address on its way is not fetched twice; the map can
        // therefore outgrow the limit while many loads run.
        for (auto it = _pictures.begin(); it != _pictures.end();)
            it = it->state == State::Loading ? std::next(it) : _pictures.erase(it);
    }
    // Entered before the request, so that repaints during the load find the entry and start no
    // second one.
    _pictures.insert(address, {});
    QNetworkReply* reply = get(QUrl(address));
    connect(reply, &QNetworkReply::finished, this, [this, reply, address] {
        reply->deleteLater();
        QImage image;
        if (const auto bytes = body(reply)) {
            QBuffer data;
            data.setData(*bytes);
            data.open(QIODevice::ReadOnly);
            QImageReader reader(&data);
            reader.setAutoTransform(true);
            const QSize size = reader.size();
            // Scaling within the decoder keeps the proportions: 1024 × 512 becomes 256 × 128. The
            // limit is square, so a later rotation by the auto transform cannot break it.
            if (size.isValid() && (size.width() > kMaxSide || size.height() > kMaxSide))
                reader.setScaledSize(size.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio));
            image = reader.read();
        }
        Picture& picture = _pictures[address];
        picture.state = image.isNull() ? State::Failed : State::Ready;
        picture.image = image;
        // Sent after the entry is filled, since a receiver may ask for the picture at once.
        Q_EMIT arrived(address);
    });
}
