/*
 * Translates a Qt mouse event into the record the recognisers read, leaving the pointer number at
 * its default of 0.
 */
#include "lumenkit/widgets/gesture/rv_pointer_event.h"

#include <QMouseEvent>
#include <QPointingDevice>

RvPointerEvent RvPointerEvent::fromMouseEvent(const QMouseEvent& event)
{
    RvPointerEvent record;
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    // Qt delivers the second press of a double click as this type; without the case it would be
    // recorded as a move.
    case QEvent::MouseButtonDblClick:
        record.phase = Phase::down;
        break;
    case QEvent::MouseButtonRelease:
        record.phase = Phase::up;
        break;
    default:
        record.phase = Phase::move;
        break;
    }
    switch (event.pointerType()) {
    case QPointingDevice::PointerType::Finger:
        record.kind = RvPointerKind::touch;
        break;
    case QPointingDevice::PointerType::Pen:
        record.kind = RvPointerKind::stylus;
        break;
    case QPointingDevice::PointerType::Eraser:
        record.kind = RvPointerKind::invertedStylus;
        break;
    default:
        record.kind = RvPointerKind::mouse;
        break;
    }
    // On a release Qt no longer lists the released button here, so an empty set means that no
    // button is held.
    record.buttons = event.buttons();
    record.position = event.globalPosition();
    record.localPosition = event.position();
    record.timeStampMs = qint64(event.timestamp());
    return record;
}
