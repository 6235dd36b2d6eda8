#pragma once
// A book cover on the shelf: the picture file at a path (the packaged default cover when the path
// is empty or the file cannot be read), 129 × 172 and cropped to fill, with the shaded left edge of
// a book's spine painted over it.
#include <QWidget>

class QPainter;
class RvImage;

class RoundedImageWithShadow : public QWidget {
    Q_OBJECT
public:
    static const QString kDefaultCover;

    explicit RoundedImageWithShadow(const QString& path, QWidget* parent = nullptr);
    RvImage* image() const { return _image; }
    // The shaded spine along the left edge of a cover, for painted cards that draw covers themselves.
    static void paintSpine(QPainter& painter, const QRectF& cover);

private:
    class Spine;
    RvImage* _image;
};
