#pragma once
// One modal route of the overlay host: a dimmed barrier over the whole window with one content view,
// centred (dialogs), at the bottom edge (sheets) or where a placer puts it (menus next to an anchor). A click on the barrier closes it when allowed;
// a sheet also closes when dragged down. After it closed, however, its completion runs on a later
// turn of the event loop.
#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>

class RvOverlayHost;

class RvModalRoute : public QWidget {
    Q_OBJECT
public:
    enum class Placement { Center, Bottom, Anchored };

    // The content may be given later (a view whose buttons need the route), before the route is pushed.
    explicit RvModalRoute(QWidget* content, Placement placement = Placement::Center);
    ~RvModalRoute() override;

    QWidget* content() const { return _content; }
    void setContent(QWidget* content);
    Placement placement() const { return _placement; }

    void setBarrierDismissible(bool dismissible) { _barrierDismissible = dismissible; }
    bool barrierDismissible() const { return _barrierDismissible; }
    void setBarrierColor(const QColor& color) { _barrierColor = color; }
    // Bottom sheets only: the sheet's width is at most this (0: the window's width).
    void setMaxContentWidth(int width) { _maxContentWidth = width; }
    // Lifts a centred card by this much above the centre (an on-screen keyboard's height).
    void setBottomInset(int inset) { _bottomInset = inset; }
    // Anchored routes: the content's rectangle for the route's size, asked at every layout.
    void setPlacer(std::function<QRect(QSize)> placer) { _placer = std::move(placer); }
    // Runs on a later turn after the route closed, whatever closed it.
    void setOnComplete(std::function<void()> onComplete) { _onComplete = std::move(onComplete); }
    // Keys the content leaves unhandled: Enter runs onEnter (a dialog's confirm button); Esc runs
    // onEscape (its cancel button), or without one closes a route that a click outside would close.
    void setOnEnter(std::function<void()> onEnter) { _onEnter = std::move(onEnter); }
    void setOnEscape(std::function<void()> onEscape) { _onEscape = std::move(onEscape); }

    // Removes the route at once; a second call does nothing.
    void close();
    // Closes the route when `owner` goes: when it is deleted or, for a screen's controller, when
    // it closes. A dialog opened for a page thus goes with the page, and nothing typed into it can
    // be confirmed to a page that is no longer there. Nothing changes for a null owner.
    void closeWith(QObject* owner);
    // Closes the route whose content holds the widget (a dialog's body closing its own dialog);
    // false when the widget lies in no route.
    static bool closeRouteOf(QWidget* widget);
    bool isClosed() const { return _closed; }

    // Where the content stands within the route.
    QRect contentGeometry() const;

Q_SIGNALS:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class RvOverlayHost;
    void attach(RvOverlayHost* host);
    void activate();
    void layoutContent();

    QWidget* _content = nullptr;
    Placement _placement;
    QPointer<RvOverlayHost> _host;
    QPointer<QWidget> _focusBefore;
    QColor _barrierColor = QColor(0, 0, 0, 0x8A);
    bool _barrierDismissible = true;
    int _maxContentWidth = 0;
    int _bottomInset = 0;
    bool _closed = false;
    bool _pressOnBarrier = false;
    // Drag-down of a sheet.
    bool _dragging = false;
    int _dragStartY = 0;
    int _dragOffset = 0;
    std::function<void()> _onComplete;
    std::function<void()> _onEnter;
    std::function<void()> _onEscape;
    std::function<QRect(QSize)> _placer;
};
