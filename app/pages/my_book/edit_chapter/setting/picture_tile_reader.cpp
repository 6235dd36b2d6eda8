/*
 * Hands out square thumbnails of picture files without decoding on the caller's thread. A request
 * finds its image in the cache or queues one decode; the worker posts the result back to the
 * reader's thread, which caches it and signals the caller to ask again. The cache and the pending
 * set have no lock, so requests must come from that thread too.
 */
#include "app/pages/my_book/edit_chapter/setting/picture_tile_reader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <algorithm>

PictureTileReader& PictureTileReader::instance()
{
    static QPointer<PictureTileReader> reader;
    if (!reader)
        reader = new PictureTileReader(QCoreApplication::instance());
    return *reader;
}

PictureTileReader::PictureTileReader(QObject* parent) : QObject(parent)
{
    // Leaves one core to the UI, within 1 to 4 threads: 8 cores give 4, 3 give 2, and 1 still
    // gives 1.
    _pool.setMaxThreadCount(std::max(1, std::min(4, QThread::idealThreadCount() - 1)));
}

PictureTileReader::~PictureTileReader()
{
    // A read still running posts its answer to this object; it must end before the object does.
    _pool.waitForDone();
}

QString PictureTileReader::keyOf(const QString& path, int size)
{
    const QFileInfo file(path);
    return path + QLatin1Char('|') + QString::number(size) + QLatin1Char('|')
           + QString::number(file.lastModified().toMSecsSinceEpoch()) + QLatin1Char('|')
           + QString::number(file.size());
}

std::optional<QImage> PictureTileReader::tile(const QString& path, int size)
{
    const QString key = keyOf(path, size);
    if (const QImage* hit = _tiles.object(key))
        return *hit;
    if (_reading.contains(key))
        return std::nullopt;
    _reading.insert(key);
    _pool.start([this, path, size, key] {
        QImage image = decodeAtTileSize(path, size);
        QMetaObject::invokeMethod(
            this,
            [this, path, size, key, image = std::move(image)] {
                // A picture that cannot be read is cached too, as a null image, so a repeated
                // request does not decode it again while that entry is kept.
                _reading.remove(key);
                _tiles.insert(key, new QImage(image));
                Q_EMIT tileRead(path, size);
            },
            Qt::QueuedConnection);
    });
    return std::nullopt;
}

QImage PictureTileReader::decodeAtTileSize(const QString& path, int size)
{
    QImageReader reader(path);
    const QSize full = reader.size();
    if (full.isValid() && !full.isEmpty()) {
        // The larger scale covers the square: 1920 × 1080 at size 100 becomes 178 × 100, clipped
        // from x = 39.
        const double scale = std::max(double(size) / full.width(), double(size) / full.height());
        const QSize scaled(std::max(size, qRound(full.width() * scale)), std::max(size, qRound(full.height() * scale)));
        reader.setScaledSize(scaled);
        reader.setScaledClipRect(QRect((scaled.width() - size) / 2, (scaled.height() - size) / 2, size, size));
    }
    return reader.read();
}
