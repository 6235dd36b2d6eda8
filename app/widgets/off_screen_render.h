#pragma once
// Turns a widget that is never shown into a picture: lays it out at the logical size asked for and
// paints it with QWidget::render at three physical pixels per logical one, whatever the screen's
// own ratio. A widget that changes itself after its first layout (a canvas that centres its map,
// a picture that arrives later) asks for another layout; it is then laid out and painted again,
// at most 10 times, and the last picture is returned. The widget gets no theme from a window, so
// the caller gives it every colour. A picture past the capture cap is refused before it is made.
#include "platform/core/result.h"

#include <QImage>
#include <QSize>

class QWidget;

class OffScreenRender {
public:
    static constexpr double kPixelRatio = 3.0;
    static constexpr int kMaxPasses = 10;

    struct Rendered {
        QImage image;
        int passes = 0; // how often the widget was laid out and painted
    };

    // The picture of `widget` laid out at `size`, at `pixelRatio` physical pixels per logical one.
    // The widget is resized to `size` and must not be shown.
    static platform::Result<Rendered> render(QWidget* widget, QSize size, double pixelRatio = kPixelRatio);

    // Whether a picture of `size` at `pixelRatio` stays within the capture cap (32,767 pixels a
    // side, 100 million pixels).
    static bool fits(QSize size, double pixelRatio);
};
