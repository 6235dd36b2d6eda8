#pragma once
// Web pictures for views that paint them (list delegates) instead of holding an RvImage per row:
// one loader over the same network access and disk cache as RvImage, the decoded pictures kept
// in memory by address, so each address is fetched once however many rows show it and however
// often they repaint. A failed load is remembered and not tried again while it is kept.
// `arrived` tells the painters to repaint.
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

class RvWebPictures : public QObject {
    Q_OBJECT
public:
    enum class State { Loading, Ready, Failed };
    struct Picture {
        State state = State::Loading;
        QImage image;
    };
    // Pictures are decoded at most this many pixels on a side (avatars and thumbnails).
    static constexpr int kMaxSide = 256;
    // Past this many kept addresses the finished ones are forgotten (and read again from the disk
    // cache when asked for).
    static constexpr int kMaxKept = 512;

    // A picture's answer is read up to this many bytes; a longer one is a failed load.
    static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;

    static RvWebPictures& shared();
    // The network access every web picture goes through, with its disk cache.
    static QNetworkAccessManager* network();
    // Starts loading a picture: preferring the cache, and aborted as soon as the answer announces
    // or brings more than `maxBytes` (it then ends with an error).
    static QNetworkReply* get(const QUrl& address, qint64 maxBytes = kMaxBytes);
    // The finished answer's body; none when it failed or brought more than `maxBytes`.
    static std::optional<QByteArray> body(QNetworkReply* reply, qint64 maxBytes = kMaxBytes);

    // The picture at the address; the first ask starts its load.
    Picture picture(const QString& address);

Q_SIGNALS:
    // The picture at the address finished loading (ready or failed).
    void arrived(const QString& address);

private:
    using QObject::QObject;
    void load(const QString& address);

    QHash<QString, Picture> _pictures;
};
