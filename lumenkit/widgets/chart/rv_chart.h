#pragma once
// The chart view: paints its delegate inside a padding of (10, 0, 20, 0), growing the drawing from
// progress 0 to 1 over 500 ms when it first paints and again whenever it is given a new delegate. A
// delegate update() (a tap that changed the selection) stops the growth and paints the finished
// chart at once. A delegate without points shows "暂无数据" and takes no taps.
#include "lumenkit/widgets/chart/rv_line_chart_delegate.h"

#include <QMargins>
#include <QWidget>
#include <memory>
#include <optional>

class QVariantAnimation;

class RvChart : public QWidget {
    Q_OBJECT
public:
    explicit RvChart(std::unique_ptr<RvLineChartDelegate> delegate, QWidget* parent = nullptr);
    ~RvChart() override;

    static QMargins padding() { return QMargins(10, 0, 20, 0); }

    // The view rebuilt with a new delegate: it takes over the old one's selection and animates again.
    void setDelegate(std::unique_ptr<RvLineChartDelegate> delegate);
    RvLineChartDelegate* delegate() const { return _delegate.get(); }

    // Stops the animation and paints the finished chart at once.
    void redrawAtOnce();
    qreal progress() const { return _progress; }
    bool isAnimating() const;

    // The tap steps, also driven by the mouse: the tap-down position is stored in the drawing
    // area's coordinates; the tap-up tests it (or (0, 0) without a tap-down).
    void onTapDown(QPointF localPosition);
    void onTapUp();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void startPendingAnimation();

    std::unique_ptr<RvLineChartDelegate> _delegate;
    QVariantAnimation* _animation;
    bool _animationPending = true;
    qreal _progress = 0;
    std::optional<QPointF> _tapDown;
};
