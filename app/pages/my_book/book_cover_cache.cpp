/*
 * Answers cover requests during painting without decoding there. cover() returns a stored image or
 * queues the path, and one zero-delay timer then decodes the whole batch and emits coverReady
 * once. _scheduled keeps a batch to a single timer, and _queued keeps a path asked for by several
 * paints from entering _pending twice.
 */
#include "app/pages/my_book/book_cover_cache.h"

#include <QFileInfo>
#include <QImageReader>
#include <QTimer>

namespace book_cover_cache_detail {

qint64 modifiedOf(const QString& path)
{
    const QFileInfo info(path);
    // A missing file is stored with -1 too, so its null image matches on the next paint and the
    // path is not queued again and again.
    return info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1;
}

} // namespace book_cover_cache_detail

using namespace book_cover_cache_detail;

BookCoverCache::BookCoverCache(QSize size, QObject* parent) : QObject(parent), _size(size) {}

std::optional<QImage> BookCoverCache::cover(const QString& path)
{
    if (path.isEmpty())
        return QImage();
    auto it = _entries.constFind(path);
    if (it != _entries.constEnd() && it->modified == modifiedOf(path))
        return it->image;
    if (!_queued.contains(path)) {
        _queued.insert(path);
        _pending.append(path);
    }
    if (!_scheduled) {
        _scheduled = true;
        QTimer::singleShot(0, this, [this] {
            decodePending();
            Q_EMIT coverReady();
        });
    }
    return std::nullopt;
}

void BookCoverCache::decodePending()
{
    _scheduled = false;
    const QStringList pending = std::exchange(_pending, {});
    _queued.clear();
    for (const QString& path : pending)
        _entries.insert(path, {modifiedOf(path), decode(path)});
}

QImage BookCoverCache::decode(const QString& path) const
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize source = reader.size();
    if (source.isValid()) {
        // Decoded just large enough to fill the card, cropped later by the painter.
        reader.setScaledSize(source.scaled(_size, Qt::KeepAspectRatioByExpanding));
    }
    QImage image = reader.read();
    return image;
}
