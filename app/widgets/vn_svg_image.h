#pragma once
// A square SVG picture from the packaged assets ("assets/images/svg/…"), tinted with one colour
// (the colour replaces the picture's colours and keeps its coverage) when one is given. The side
// is the size made even when it is a whole odd number (DoubleEvenExt::toEvenIfOdd), 24 without one.
#include <QColor>
#include <QImage>
#include <QWidget>
#include <optional>

class DoubleEvenExt {
public:
    // 23 → 24, 24 → 24, 22.5 → 22.5.
    static double toEvenIfOdd(double value);
};

class VnSvgImage : public QWidget {
    Q_OBJECT
public:
    VnSvgImage(const QString& assetPath, std::optional<QColor> color = std::nullopt,
               std::optional<double> size = std::nullopt, QWidget* parent = nullptr);

    double side() const { return _side; }
    void setColor(std::optional<QColor> color);
    // The picture as drawn, at the given pixel ratio (null when the asset cannot be read).
    QImage render(double pixelRatio = 1.0) const;
    // The same, kept until the colour or the ratio changes: for a picture painted again and again.
    const QImage& picture(double pixelRatio) const;
    // The same for painted views that draw the picture themselves: side × side logical pixels.
    static QImage render(const QString& assetPath, std::optional<QColor> color, double side, double pixelRatio);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _path;
    std::optional<QColor> _color;
    double _side;
    mutable QImage _shown; // picture(): the picture as last asked for
};
