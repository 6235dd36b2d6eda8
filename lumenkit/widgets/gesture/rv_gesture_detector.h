#pragma once
// Holds one child and turns the mouse presses, moves and releases over its whole area into
// drags: the four drag callbacks follow a drag that starts after more than one pixel of mouse
// travel (RvDragGestureRecognizer); the three pan callbacks follow the standard one that waits
// for two. A press that a child control takes (a button) stays that child's. When both kinds
// are set, the first recogniser to accept the pointer has it and the other gives it up.
#include "lumenkit/widgets/gesture/rv_drag_gesture_recognizer.h"

#include <QWidget>
#include <functional>
#include <optional>

class RvGestureDetector : public QWidget {
    Q_OBJECT
public:
    explicit RvGestureDetector(QWidget* child, QWidget* parent = nullptr);

    std::function<void(const RvDragStartDetails&)> onDragStart;
    std::function<void(const RvDragUpdateDetails&)> onDragUpdate;
    std::function<void(const RvDragEndDetails&)> onDragEnd;
    std::function<void()> onDragCancel;
    std::function<void(const RvDragStartDetails&)> onPanStart;
    std::function<void(const RvDragUpdateDetails&)> onPanUpdate;
    std::function<void(const RvDragEndDetails&)> onPanEnd;
    // The device's touch slop (none: 18); only pointers other than the mouse use it.
    std::optional<double> touchSlop;

    QWidget* child() const { return _child; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void configure();
    void dispatch(const RvPointerEvent& record);
    bool tracking() const;
    void resolve(DragGestureRecognizer& from, int pointer, bool accepted);

    QWidget* _child;
    RvDragGestureRecognizer _drag;
    PanGestureRecognizer _pan;
};
