#pragma once
// Turns a widget that is never shown into a picture: lays it out at the logical size asked for and
// paints it with QWidget::render at three physical pixels per logical one, whatever the screen's
// own ratio. The passes run 100 ms apart on the event loop, so the loading overlay above keeps
// painting meanwhile, and a widget that changes itself after its first layout (a canvas that
// centres its map, a picture that arrives later) is captured changed: a layout it asks for
// during a pass or the wait after it brings another pass, at most 10, and the last picture is
// the answer. The widget gets no theme from a window, so the caller gives it every colour. A
// picture past the capture cap is refused before it is made.
#include "platform/core/result.h"

#include <QImage>
#include <QSize>
#include <functional>

class QObject;
class QWidget;

class OffScreenRender {
public:
    static constexpr double kPixelRatio = 3.0;
    static constexpr int kMaxPasses = 10;
    static constexpr int kPassGapMs = 100;

    struct Rendered {
        QImage image;
        int passes = 0; // how often the widget was laid out and painted
    };
    using Done = std::function<void(platform::Result<Rendered>)>;

    // The picture of `widget` laid out at `size`, at `pixelRatio` physical pixels per logical one,
    // handed to `done` about 100 ms after the last pass. The widget is resized to `size`, must not
    // be shown and stays the caller's: one deleted before the answer gives a failure. Nothing is
    // answered once `context` (when given) is gone. A refusal is answered at once.
    static void render(QWidget* widget, QSize size, double pixelRatio, QObject* context, Done done);

    // Whether a picture of `size` at `pixelRatio` stays within the capture cap (32,767 pixels a
    // side, 100 million pixels).
    static bool fits(QSize size, double pixelRatio);
};
