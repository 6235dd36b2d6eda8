#pragma once
// A QR code of a text: error correction level L, the smallest version that holds the text, square
// black modules on a transparent background inside a quiet margin, drawn at an opacity (a faded
// code tells the user it no longer works).
#include <QColor>
#include <QList>
#include <QWidget>

class QrCodeView : public QWidget {
    Q_OBJECT
public:
    explicit QrCodeView(const QString& text = QString(), int side = 200, int margin = 10, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return _text; }
    void setOpacity(double opacity);
    double opacity() const { return _opacity; }
    // The modules' colour: black unless another is given (white on a dark page).
    void setColor(const QColor& color);
    QColor color() const { return _color; }
    // Modules per side (0 when the text cannot be encoded).
    int moduleCount() const { return _count; }
    QSize sizeHint() const override { return {_side, _side}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _text;
    int _side;
    int _margin;
    double _opacity = 1.0;
    QColor _color = Qt::black;
    int _count = 0;
    QList<bool> _dark; // row by row
};
