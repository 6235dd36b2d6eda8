#pragma once
// The pointer records the library's gesture recognisers read: one press, move, release or
// cancel of one pointer, with its device kind, buttons, positions and time stamp. Widgets make
// them from Qt's mouse events; tests feed them with chosen time stamps.
#include <QPointF>
#include <QtGlobal>

class QMouseEvent;

enum class RvPointerKind { mouse, touch, stylus, invertedStylus, trackpad, unknown };

struct RvPointerEvent {
    enum class Phase { down, move, up, cancel };

    Phase phase = Phase::down;
    int pointer = 0;
    RvPointerKind kind = RvPointerKind::mouse;
    Qt::MouseButtons buttons = Qt::NoButton;
    QPointF position;      // global
    QPointF localPosition; // in the receiving widget
    qint64 timeStampMs = 0;

    // The record of a Qt mouse event received by a widget; phase from the event type.
    static RvPointerEvent fromMouseEvent(const QMouseEvent& event);
};

struct RvDragStartDetails {
    qint64 timeStampMs = 0;
    QPointF globalPosition;
    QPointF localPosition;
    RvPointerKind kind = RvPointerKind::mouse;
};

struct RvDragUpdateDetails {
    qint64 timeStampMs = 0;
    QPointF delta;
    QPointF globalPosition;
    QPointF localPosition;
};

struct RvDragEndDetails {
    QPointF velocity; // pixels per second; zero when the release was no fling
};
