/*
 * Shows one picture whose source is settled in the constructor: an empty source goes to the error
 * picture, a web source starts a load behind a placeholder, and files and assets are read at once.
 * Every path ends in _pixmap and _shown, which paintEvent and shown() read. Only a web load
 * changes them later, when its reply finishes, and only that path emits loaded().
 */
#include "lumenkit/widgets/view/rv_image.h"

#include "lumenkit/utils/rv_library_assets.h"
#include "lumenkit/widgets/view/rv_web_pictures.h"

#include <QDir>
#include <QImageReader>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace rv_image {

QString libraryErrorImage()
{
    return QStringLiteral("assets/images/common/pic_jinshu_yuanjiao_44.png");
}

} // namespace rv_image

RvImage::RvImage(const QString& src, const RvImageOptions& options, QWidget* parent)
    : QWidget(parent), _src(src), _options(options)
{
    // The size is fixed only when both sides are given; with one alone, sizeHint() falls back to
    // the picture's size.
    if (options.width && options.height)
        setFixedSize(int(std::lround(*options.width)), int(std::lround(*options.height)));
    if (src.isEmpty()) {
        showError();
    } else if (isWebSource(src, options.imageType)) {
        showPlaceholder();
        startWebLoad();
    } else if (options.imageType == ImageType::file) {
        QImageReader reader(src);
        const QImage image = reader.read();
        if (image.isNull()) {
            showError();
        } else {
            _pixmap = QPixmap::fromImage(image);
            _shown = Shown::Image;
        }
    } else {
        _pixmap = assetPixmap(src, true);
        _shown = _pixmap.isNull() ? Shown::Error : Shown::Image;
        if (_pixmap.isNull())
            showError();
    }
}

RvImage::~RvImage()
{
    // Aborting makes the reply emit finished() at once; cut it off from this image first, so a load
    // cancelled by the destruction reports nothing and no receiver runs on a half-destroyed image.
    if (_reply) {
        // The order matters: disconnect before abort, since abort would otherwise run the finished
        // handler here.
        _reply->disconnect(this);
        _reply->abort();
        _reply->deleteLater();
    }
}

RvImage* RvImage::libraryPicture(const QString& name, double size, const std::optional<QColor>& tint)
{
    RvImageOptions options;
    options.width = size;
    options.height = size;
    options.color = tint;
    options.fit = Qt::KeepAspectRatio;
    options.package = RvLibraryAssets::packageName;
    auto* image = new RvImage(name, options);
    image->setFixedSize(int(std::lround(size)), int(std::lround(size)));
    return image;
}

bool RvImage::isWebSource(const QString& src, ImageType type)
{
    // An http prefix wins over the given type, so such a source is loaded from the web even when
    // marked as a file or asset.
    return src.startsWith(QStringLiteral("http://")) || src.startsWith(QStringLiteral("https://")) ||
           type == ImageType::http;
}

QSize RvImage::sizeHint() const
{
    if (_options.width && _options.height)
        return QSize(int(std::lround(*_options.width)), int(std::lround(*_options.height)));
    return _pixmap.isNull() ? QSize(44, 44) : _pixmap.deviceIndependentSize().toSize();
}

// callerPackage is true for names the caller supplied, which are looked up in the library only if
// the options name its package. It is false for the built-in fallback picture, which is sought in
// the library whatever the options say. A name not found there is tried as a Qt resource.
QPixmap RvImage::assetPixmap(const QString& name, bool callerPackage) const
{
    const QSize size = sizeHint();
    const bool library = callerPackage ? _options.package == RvLibraryAssets::packageName : true;
    if (library && RvLibraryAssets::contains(name))
        return RvLibraryAssets::pixmap(name, size, devicePixelRatioF());
    QPixmap pixmap(QStringLiteral(":/") + name);
    return pixmap;
}

void RvImage::showError()
{
    const bool own = !_options.errorImage.isEmpty();
    _pixmap = assetPixmap(own ? _options.errorImage : rv_image::libraryErrorImage(), own);
    _shown = Shown::Error;
    update();
}

// Runs from the constructor, before anything has been painted, so it needs no update().
void RvImage::showPlaceholder()
{
    const bool own = !_options.placeholder.isEmpty();
    _pixmap = assetPixmap(own ? _options.placeholder : rv_image::libraryErrorImage(), own);
    _shown = Shown::Placeholder;
}

void RvImage::startWebLoad()
{
    _reply = RvWebPictures::get(QUrl(_src));
    // With this image as context, the connection ends when the image is destroyed. The deletion of
    // the reply is deferred to the event loop, so its body can still be read below.
    connect(_reply, &QNetworkReply::finished, this, [this, reply = _reply.data()] {
        reply->deleteLater();
        QImage image;
        if (const auto bytes = RvWebPictures::body(reply))
            image.loadFromData(*bytes);
        // A missing body and bytes that do not decode both end here, as a null image.
        if (image.isNull()) {
            showError();
        } else {
            _pixmap = QPixmap::fromImage(image);
            _shown = Shown::Image;
            update();
        }
        Q_EMIT loaded();
    });
}

void RvImage::paintEvent(QPaintEvent*)
{
    if (_pixmap.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), _options.radius, _options.radius);
    painter.setClipPath(clip);
    // The tint goes onto a copy; painting on it detaches it from _pixmap, which keeps its own
    // colours for the next paint.
    QPixmap shown = _pixmap;
    if (_options.color) {
        QPainter tint(&shown);
        // SourceIn keeps the picture's transparency and replaces its colours, so a shape on a
        // clear background stays a shape.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(shown.rect(), *_options.color);
    }
    // The target is measured in logical units and the source rectangle in the pixmap's own pixels;
    // they differ on high-density screens.
    painter.drawPixmap(fittedRect(shown.deviceIndependentSize(), QRectF(rect()), _options.fit), shown,
                       QRectF(shown.rect()));
}

QRectF RvImage::fittedRect(QSizeF picture, const QRectF& area, Qt::AspectRatioMode fit)
{
    // A 200 × 100 picture in a 44 × 44 area becomes 88 × 44 with left at -22 when expanding, or 44
    // × 22 with top at 11 when kept inside.
    const QSizeF target = picture.scaled(area.size(), fit);
    return QRectF(area.left() + (area.width() - target.width()) / 2, area.top() + (area.height() - target.height()) / 2,
                  target.width(), target.height());
}
