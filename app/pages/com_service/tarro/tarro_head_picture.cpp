/*
 * Turns a picture file into the pixmap drawn as the pet's head. decode() needs no object and
 * yields an image bounded in size; set() stores such an image and drops the pixmap made from the
 * previous one; fitted() builds the pixmap on demand and hands back the same one while side and
 * pixel ratio stay unchanged. The reference fitted() returns is to a member, so the next set() or
 * fitted() can change what it shows.
 */
#include "app/pages/com_service/tarro/tarro_head_picture.h"

#include "app/pages/com_service/tarro/tarro_geometry.h"
#include "app/pages/com_service/tarro/tarro_painter.h"

#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cmath>

QImage TarroHeadPicture::decode(const QString& path, double pixelRatio)
{
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // This is the stored size, before the turn that setAutoTransform may add. Only the longer side
    // is compared, so a quarter turn does not matter.
    const QSize full = reader.size();
    const double largest = 4 * TarroSizes::forLevel(TarroSizes::kGreatestLevel).R * std::max(pixelRatio, 1.0);
    if (full.isValid() && !full.isEmpty() && std::max(full.width(), full.height()) > largest)
        reader.setScaledSize(full.scaled(int(std::ceil(largest)), int(std::ceil(largest)), Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // A reader that cannot scale while decoding hands over the full picture.
    if (std::max(image.width(), image.height()) > std::ceil(largest))
        image = image.scaled(int(std::ceil(largest)), int(std::ceil(largest)), Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    return image;
}

void TarroHeadPicture::set(QImage picture)
{
    _picture = std::move(picture);
    _fitted = QPixmap();
    _fittedSide = -1;
    _fittedRatio = -1;
}

const QPixmap& TarroHeadPicture::fitted(double side, double pixelRatio)
{
    // _fittedSide keeps its old value here, which is why the test below also asks for a non-null
    // pixmap: sides 100, 0, 100 would otherwise end with the null one.
    if (_picture.isNull() || side <= 0)
        return _fitted = QPixmap();
    if (side == _fittedSide && pixelRatio == _fittedRatio && !_fitted.isNull())
        return _fitted;
    // Side 50.5 at ratio 1.5 is 75.75, so 76 pixels; the square below is then 76 / 1.5 logical
    // pixels and covers the whole canvas.
    const int pixels = std::max(1, int(std::ceil(side * pixelRatio)));
    QPixmap canvas(pixels, pixels);
    // Painted in logical pixels, so the corner radius is the one the pond draws at any ratio.
    canvas.setDevicePixelRatio(pixelRatio);
    canvas.fill(Qt::transparent);
    {
        // The block ends the painter before the canvas is shared with _fitted.
        QPainter painter(&canvas);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        const QRectF square(0, 0, pixels / pixelRatio, pixels / pixelRatio);
        painter.setClipPath(TarroPainter::headPictureClip(square));
        const QSizeF size = QSizeF(_picture.size()).scaled(square.size(), Qt::KeepAspectRatio);
        const QRectF target(square.center().x() - size.width() / 2, square.center().y() - size.height() / 2,
                            size.width(), size.height());
        painter.drawImage(target, _picture);
    }
    _fitted = canvas;
    _fittedSide = side;
    _fittedRatio = pixelRatio;
    return _fitted;
}
