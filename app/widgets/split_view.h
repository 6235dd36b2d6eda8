#pragma once
// Three panes side by side: a left side pane, a centre that takes the remaining width and a right
// side pane. Each side pane is resized by dragging the thin bar at its inner edge and collapsed or
// expanded with the small button near the bottom of that edge, or from outside through a
// SplitViewController. The panes are placed by the view itself (the rules differ from QSplitter's);
// their widths and collapsed states live in SplitViewState and the preferences file.
#include "app/widgets/split_view_state.h"

#include <QAbstractButton>
#include <QColor>
#include <QPointer>
#include <QWidget>
#include <optional>

class VnSvgImage;

// What the owner keeps to toggle the panes of the split view built with it; calls before a view
// was built do nothing.
class SplitViewController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void toggleLeft();
    void toggleRight();
    void adjustLeftAndRightRatio(double leftRatio, double rightRatio);

    SplitViewState* state() const { return _state; }
    void attach(SplitViewState* state) { _state = state; }

private:
    QPointer<SplitViewState> _state;
};

struct SplitViewStyle {
    // Background of both side panes; none leaves them unfilled.
    std::optional<QColor> paneColor;
    // Colour of the two collapse icons; none is white in dark mode and black otherwise.
    std::optional<QColor> iconColor;
};

// The 3-px bar at a side pane's inner edge; reports each horizontal movement and the end.
class SplitDragBar : public QWidget {
    Q_OBJECT
public:
    explicit SplitDragBar(QWidget* parent);
    void setPaneShown(bool shown);

Q_SIGNALS:
    void dragged(double dx);
    void dragEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<double> _lastX;
};

// The 16 × 25 button that collapses or expands one side pane.
class SplitToggleButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Side { Left, Right };
    SplitToggleButton(Side side, QWidget* parent);
    ~SplitToggleButton() override;

    void setState(bool paneShown, const QColor& iconColor);
    QSize sizeHint() const override { return {16, 25}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Side _side;
    bool _paneShown = true;
    QColor _iconColor;
    std::unique_ptr<VnSvgImage> _icon;
};

class SplitView : public QWidget {
    Q_OBJECT
public:
    // `store` (the preferences store) and the three panes' widgets are given by the owner; the
    // view takes the widgets. Metrics left empty follow the screen-scaling service, or the window
    // when it is not configured.
    SplitView(QWidget* leftChild, QWidget* centerChild, QWidget* rightChild, SplitViewController* controller,
              platform::prefs::PreferencesStore* store, SplitViewConfig config, SplitViewStyle style = {},
              SplitViewMetrics metrics = {}, QWidget* parent = nullptr);

    SplitViewState* state() const { return _state; }
    // The owner rebuilt the view: the controller is attached and the widths corrected to the window.
    void reconfigure(SplitViewController* controller);

    SplitDragBar* leftBar() const { return _leftBar; }
    SplitDragBar* rightBar() const { return _rightBar; }
    SplitToggleButton* leftButton() const { return _leftButton; }
    SplitToggleButton* rightButton() const { return _rightButton; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void relayout();
    SplitViewMetrics defaultMetrics(SplitViewMetrics given);

    SplitViewStyle _style;
    SplitViewState* _state;
    QWidget* _left;
    QWidget* _center;
    QWidget* _right;
    SplitDragBar* _leftBar;
    SplitDragBar* _rightBar;
    SplitToggleButton* _leftButton;
    SplitToggleButton* _rightButton;
};
