#pragma once
// The pages of a tabbed pane, kept in step with a tab controller inside a clipping viewport.
// Only the page shown and the one the view moves to are visible: a tap on a far tab puts the
// target's neighbour in the place of the page left, jumps there and slides one page. With
// swiping on, a press that travels sideways past the slop drags the pages (text editors, item
// views that drag their items, sliders and areas that keep their own behaviour keep their
// drags); the release settles on the nearest page. `onPageChanged` reports the page the view
// rests nearest to as it passes half way.
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>

class QMouseEvent;
class QVariantAnimation;
class TabController;

class RvTabBarView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSwipeSlop = 18;
    static constexpr int kSettleMs = 250;

    RvTabBarView(TabController* controller, const QList<QWidget*>& children, bool swipeEnabled,
                 std::function<void(int index)> onPageChanged = {}, QWidget* parent = nullptr);
    ~RvTabBarView() override;

    int count() const { return int(_pages.size()); }
    QWidget* pageAt(int index) const { return _pages.value(index); }
    // The scroll position in pages (fractional while moving).
    double position() const { return _position; }
    bool isDriving() const { return _driven > 0; }
    bool isDragging() const { return _dragging; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onAnimationTick();
    void warpToCurrentIndex();
    void animateTo(double target, int durationMs, std::function<void()> done);
    void setPosition(double position);
    void layoutPages();
    void scrollUpdated();
    void scrollEnded();
    bool keepsItsOwnDrag(QWidget* receiver) const;
    bool handleMouse(QWidget* receiver, QMouseEvent* event);

    QPointer<TabController> _controller;
    QList<QWidget*> _pages;
    QList<int> _slots; // page shown in each place; the identity except during a far jump
    bool _swipeEnabled;
    std::function<void(int)> _onPageChanged;
    double _position = 0;
    int _reportedPage = 0;
    int _currentIndex = 0;
    int _driven = 0;
    QVariantAnimation* _animation;
    std::function<void()> _animationDone;

    // Swipe tracking.
    QPointer<QWidget> _pressReceiver;
    QPointF _pressGlobal;
    double _pressPosition = 0;
    bool _dragging = false;
    bool _cancellingPress = false;
};
