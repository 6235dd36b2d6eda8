#pragma once
// The user's picture worn as the pet's head. The file is decoded once, already scaled down to fit
// the largest head square the pond ever draws (4 R at level 100), so a large photograph costs its
// full size neither in memory nor in every frame; the picture fitted and cut to the current square
// is kept until the size changes, so a frame only copies it.
#include <QImage>
#include <QPixmap>
#include <QString>

class TarroHeadPicture {
public:
    // The picture of the file fitted inside the largest head square at `pixelRatio`, never
    // enlarged; null when the file is gone or is no picture that can be decoded.
    static QImage decode(const QString& path, double pixelRatio);

    void set(QImage picture);
    void clear() { set({}); }
    bool isNull() const { return _picture.isNull(); }
    const QImage& picture() const { return _picture; }

    // The picture fitted inside a square of `side` (logical pixels), centred and cut to its
    // rounded outline, at `pixelRatio`; null without a picture.
    const QPixmap& fitted(double side, double pixelRatio);

private:
    QImage _picture;
    QPixmap _fitted;
    double _fittedSide = -1;
    double _fittedRatio = -1;
};
