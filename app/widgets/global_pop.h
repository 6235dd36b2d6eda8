#pragma once
// The speech bubble that points down at a spot of the window (the editor shows the mark under the
// caret in it). There is never more than one: a new bubble replaces the one shown, and a bubble
// closes itself 2 s after it was shown, each new one restarting the wait. A bubble lies in the
// overlay's top layer and stays invisible until it has been measured and placed, one event-loop
// turn after it was added. Clicks beside the bubble always go through to what lies below; a bubble
// given a tap action takes the clicks on itself (and shows its tooltip), any other lets them through.
#include <QColor>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>

class QMouseEvent;
class QTimer;
class RvOverlayHost;

// The bubble's layer: the content in a rounded box (8 of margin inside) over a 12 × 6 arrow, all
// in one colour, placed so that the arrow's tip lies 6 below the anchor point.
class BubbleLayer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPadding = 8;
    static constexpr int kRadius = 8;
    static constexpr int kArrowWidth = 12;
    static constexpr int kArrowHeight = 6;

    // anchor: in the overlay's coordinates.
    BubbleLayer(QPoint anchor, QWidget* content, const QColor& color, QWidget* parent = nullptr);

    QWidget* content() const { return _content; }
    QColor color() const { return _color; }
    QPoint anchor() const { return _anchor; }
    bool isMeasured() const { return _measured; }
    // The bubble's rectangle (box and arrow) in the layer; valid once measured.
    QRect bubbleRect() const { return QRect(_topLeft, bubbleSize()); }
    QSize bubbleSize() const;
    // Measures the bubble and places it over the anchor; it shows from then on, and from then on a
    // tappable bubble takes the clicks on its box and arrow.
    void measure();

    // Run by a click released on the bubble; none: the bubble lets every click through.
    std::function<void()> onTap;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPoint _anchor;
    QWidget* _content;
    QColor _color;
    QPoint _topLeft;
    bool _measured = false;
};

// The bubble registry: the bubble now shown (if any) and its auto-close timer. The process has one,
// on the global overlay; tests make their own on a host of their choosing.
class BubblePopup : public QObject {
    Q_OBJECT
public:
    static constexpr int kAutoCloseMs = 2000;

    // overlay: where the bubbles are added, asked at each show (none: nothing is shown).
    explicit BubblePopup(std::function<RvOverlayHost*()> overlay, QObject* parent = nullptr);

    static BubblePopup& instance();

    // Shows the content in a bubble of that colour pointing at the point (global coordinates), once
    // the previous bubble is gone. Takes the content. With `onTap` a click on the bubble runs it
    // and the bubble carries `toolTip`.
    void show(const QColor& color, QWidget* content, QPoint globalPoint, std::function<void()> onTap = {},
              const QString& toolTip = QString());
    // Removes the bubble, then runs the callback: at once when a placed bubble is shown, otherwise
    // on the next event-loop turn (the bubble added by then, if any, goes too).
    void close(std::function<void()> callback = {});

    BubbleLayer* current() const { return _layer; }
    QTimer* autoCloseTimer() const { return _timer; }

private:
    void removeNow();

    std::function<RvOverlayHost*()> _overlay;
    QPointer<RvOverlayHost> _host;
    QPointer<BubbleLayer> _layer;
    QTimer* _timer;
};

// The process-wide bubble on the global overlay.
void showBubblePopup(const QColor& color, QWidget* content, QPoint globalPoint, std::function<void()> onTap = {},
                     const QString& toolTip = QString());
void closeBubblePopup(std::function<void()> callback = {});
