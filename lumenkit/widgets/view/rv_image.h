#pragma once
// One view for web, file and asset images, clipped to a corner radius, with a placeholder while a
// web image loads and an error image for an empty source or a failed load. Web images go through a
// disk cache.
#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <optional>

class QNetworkReply;

enum class ImageType { http, file, assets };

struct RvImageOptions {
    ImageType imageType = ImageType::assets;
    std::optional<double> width;
    std::optional<double> height;
    double radius = 0;
    Qt::AspectRatioMode fit = Qt::KeepAspectRatioByExpanding; // cover
    std::optional<QColor> color;                              // tint
    QString placeholder;
    QString errorImage;
    QString package;
};

class RvImage : public QWidget {
    Q_OBJECT
public:
    enum class Shown { Image, Placeholder, Error };

    explicit RvImage(const QString& src, const RvImageOptions& options = {}, QWidget* parent = nullptr);
    ~RvImage() override;

    Shown shown() const { return _shown; }
    // One of the library's own pictures, size × size, fitted and tinted when a tint is given.
    static RvImage* libraryPicture(const QString& name, double size, const std::optional<QColor>& tint = std::nullopt);
    // Whether the source is read from the web (an http(s) address, or the http type).
    static bool isWebSource(const QString& src, ImageType type);
    // Where a picture of the given size is drawn to fit the area by the mode, centred in it (with
    // KeepAspectRatioByExpanding it covers the area and overflows it on one side).
    static QRectF fittedRect(QSizeF picture, const QRectF& area, Qt::AspectRatioMode fit);
    QSize sizeHint() const override;

Q_SIGNALS:
    // A web image finished loading (shown() tells how).
    void loaded();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void startWebLoad();
    QPixmap assetPixmap(const QString& name, bool callerPackage) const;
    void showError();
    void showPlaceholder();

    QString _src;
    RvImageOptions _options;
    QPixmap _pixmap;
    Shown _shown = Shown::Error;
    QPointer<QNetworkReply> _reply;
};
