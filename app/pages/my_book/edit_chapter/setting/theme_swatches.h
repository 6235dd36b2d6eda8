#pragma once
// The small painted controls of the editor's theme panel: a colour swatch, the add button, a
// round tile of a packaged picture and a 16:9 tile of an online picture. Each is a button (focus,
// Space, clicked, a name for accessibility); the owner decides what a click does and which one is
// marked.
#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <functional>

class RvImage;

namespace theme_swatches {

// The grey check mark of a chosen picture, size 20, centred in the box.
void paintCheck(QPainter& painter, const QRectF& box);

// A filled circle of diameter 20 in a ring of width 1.5 in the panel's text colour; marked, the
// ring is filled with the swatch's colour at 40 % opacity. A right click reports its position.
class ColorSwatch : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSize = 30;

    ColorSwatch(const QColor& color, const QColor& ring, QWidget* parent = nullptr);

    QColor color() const { return _color; }
    void setMarked(bool marked);
    bool isMarked() const { return _marked; }
    QSize sizeHint() const override { return {kSize, kSize}; }

    std::function<void(QPointF local)> onSecondaryTap;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor _color;
    QColor _ring;
    bool _marked = false;
};

// An add-circle of 26 × 26 in the panel's text colour, tooltip "添加自定义颜色".
class AddColorButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit AddColorButton(const QColor& color, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {ColorSwatch::kSize, ColorSwatch::kSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _color;
};

// A packaged picture as a round tile of 45 × 45 in a faint ring (the pictures are plain paper
// shades that would melt into the card), decoded at that size (covering it) when first shown; a
// picture that cannot be read shows a grey disc.
class PictureTile : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSize = 45;

    PictureTile(const QString& path, const QString& name, const QColor& ring, QWidget* parent = nullptr);

    QString name() const { return _name; }
    void setMarked(bool marked);
    bool isMarked() const { return _marked; }
    bool isDecoded() const { return _decoded; }
    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _path;
    QString _name;
    QColor _ring;
    QImage _image;
    bool _decoded = false;
    bool _waiting = false;
    bool _marked = false;
};

// An online picture at 16:9 of the width it is given, cover fit, in a thin frame; the picture goes
// through the web image cache.
class OnlinePicTile : public QAbstractButton {
    Q_OBJECT
public:
    OnlinePicTile(const QString& url, const QColor& frame, QWidget* parent = nullptr);

    QString url() const { return _url; }
    void setMarked(bool marked);
    bool isMarked() const { return _marked; }
    RvImage* image() const { return _image; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width * 9 / 16; }
    QSize sizeHint() const override { return {160, 90}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString _url;
    QColor _frame;
    RvImage* _image;
    bool _marked = false;
};

} // namespace theme_swatches
