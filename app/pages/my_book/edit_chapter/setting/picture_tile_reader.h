#pragma once
// Background pictures read at tile size on a worker thread: a photograph of 1920 × 1080 takes
// several milliseconds to decode, and twenty of them on the UI thread held the theme panel's first
// drawing back for a third of a second. What was read is kept for the run; a picture rewritten
// since (a fresh unpacking) has another time and size and is read again.
#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <optional>

class PictureTileReader : public QObject {
    Q_OBJECT
public:
    // One per process, owned by the application object (whose end waits for the reads).
    static PictureTileReader& instance();

    explicit PictureTileReader(QObject* parent = nullptr);
    ~PictureTileReader() override;

    // The picture at `size` × `size` if it was read; otherwise nothing, and a read starts (once for
    // each picture and size) that ends in `tileRead`.
    std::optional<QImage> tile(const QString& path, int size);
    // The picture read at tile size, covering the square (cropped in the middle); null when it
    // cannot be read.
    static QImage decodeAtTileSize(const QString& path, int size);

Q_SIGNALS:
    void tileRead(const QString& path, int size);

private:
    static QString keyOf(const QString& path, int size);

    QCache<QString, QImage> _tiles{64};
    QSet<QString> _reading;
    QThreadPool _pool;
};
