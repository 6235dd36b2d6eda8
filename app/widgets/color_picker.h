#pragma once
// The one colour dialog of the program: a painted picker (saturation–value square, hue and alpha
// strips, the red, green and blue values) over the hex code field, kept in step both ways, and a
// "确定" button. The caller hears of the colour only when the user confirms; a click outside the
// dialog closes it without a colour.
#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QWidget>
#include <functional>

class QLabel;
class RvOutlineButton;
class VnColorPickerInput;

// A colour as the picker edits it: hue in degrees (kept while the colour is grey), saturation,
// value and alpha in 0 … 1. Positions in the square and strips map to components and back.
struct HsvaColor {
    double hue = 0;
    double saturation = 0;
    double value = 0;
    double alpha = 1;

    // keepHue: the hue to keep when the colour has none of its own (grey, black, white).
    static HsvaColor fromRgba(QRgb color, double keepHue = 0);
    QRgb toRgba() const;

    // A point of the square (left: no saturation, top: full value), clamped into it.
    HsvaColor withSaturationValueAt(QPointF point, QSizeF square) const;
    // A position along a strip of that width, clamped into it.
    HsvaColor withHueAt(double x, double width) const;
    HsvaColor withAlphaAt(double x, double width) const;
    QPointF saturationValuePoint(QSizeF square) const;
    double huePosition(double width) const;
    double alphaPosition(double width) const;
};

// The painted picker: the square on top, then the current colour beside the hue and alpha strips,
// then the red, green and blue values. Dragging in any part, or the arrow keys (saturation and
// value), changes the colour.
class ColorPickerArea : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAreaWidth = 200;

    explicit ColorPickerArea(QRgb color, QWidget* parent = nullptr);

    QRgb color() const { return _color.toRgba(); }
    // A colour from outside (the code field): shown without a change report.
    void setColor(QRgb color);

    QRect squareRect() const;
    QRect hueRect() const;
    QRect alphaRect() const;
    // "R 51", "G 102", "B 204": the labels under the strips.
    QString rgbLabel() const;
    QSize sizeHint() const override;

Q_SIGNALS:
    void colorChanged(QRgb color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Part { none, square, hue, alpha };
    void dragTo(QPointF point);
    void change(const HsvaColor& color);

    HsvaColor _color;
    Part _dragging = Part::none;
};

// The dialog's panel: picker, code field, divider and the confirm button, scrolling when the window
// is lower than the panel.
class ColorPickerPanel : public QWidget {
    Q_OBJECT
public:
    // Enter confirms as the button does; Esc runs onClose, which closes the dialog without a colour.
    ColorPickerPanel(QRgb start, std::function<void(QRgb)> onConfirm, std::function<void()> onClose = {},
                     QWidget* parent = nullptr);

    QRgb workingColor() const { return _working; }
    ColorPickerArea* picker() const { return _picker; }
    VnColorPickerInput* codeField() const { return _code; }
    RvOutlineButton* confirmButton() const { return _confirm; }
    // As high as the content; the window's limit makes it scroll.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void(QRgb)> _onConfirm;
    std::function<void()> _onClose;
    QRgb _working;
    QWidget* _body;
    ColorPickerArea* _picker;
    VnColorPickerInput* _code;
    RvOutlineButton* _confirm;
};

// Opens the dialog on the global overlay starting at the colour; onPicked gets the colour once when
// the user confirms (after the dialog has closed), never otherwise.
void pickColor(QRgb start, std::function<void(QRgb)> onPicked);
