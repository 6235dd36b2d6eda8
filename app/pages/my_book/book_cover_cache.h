#pragma once
// Book covers decoded at card size, kept by file path and modification time (a cover replaced
// under the same name is decoded again). A card asks for its cover while painting; a cover not
// decoded yet is queued, decoded on the next event-loop turn (after the first paint, so a level
// with many large pictures shows at once with placeholders) and announced by coverReady.
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QStringList>
#include <optional>

class BookCoverCache : public QObject {
    Q_OBJECT
public:
    explicit BookCoverCache(QSize size, QObject* parent = nullptr);

    // None while the cover is queued; a null image when the file is missing or no picture.
    std::optional<QImage> cover(const QString& path);
    // Decodes every queued cover now (what the next turn would do).
    void decodePending();

    QSize size() const { return _size; }

Q_SIGNALS:
    void coverReady();

private:
    struct Entry {
        qint64 modified = 0;
        QImage image;
    };
    QImage decode(const QString& path) const;

    QSize _size;
    QHash<QString, Entry> _entries;
    QStringList _pending;
    QSet<QString> _queued;
    bool _scheduled = false;
};
