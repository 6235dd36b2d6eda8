#pragma once
// Drawing on the gesture pad and typing into the PIN field as a user does.
#include "app/pages/home/app_lock/gesture_password_widget.h"
#include "app/pages/home/app_lock/number_password_widget.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

inline void sendMouse(QWidget* widget, QEvent::Type type, const QPointF& at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A drag through the centres of the dots, with a step half way between two dots.
inline void drawGesture(GesturePasswordWidget* pad, const QList<int>& dots)
{
    const GestureTouchRule& rule = pad->rule();
    sendMouse(pad, QEvent::MouseButtonPress, rule.dotCenter(dots.first()));
    for (qsizetype i = 1; i < dots.size(); ++i) {
        sendMouse(pad, QEvent::MouseMove, (rule.dotCenter(dots[i - 1]) + rule.dotCenter(dots[i])) / 2);
        sendMouse(pad, QEvent::MouseMove, rule.dotCenter(dots[i]));
    }
    sendMouse(pad, QEvent::MouseButtonRelease, rule.dotCenter(dots.last()));
}

inline void typePin(NumberPasswordWidget* pin, const QString& text)
{
    QTest::keyClicks(pin->field(), text);
}
