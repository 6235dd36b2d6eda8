#pragma once
// Where a widget lies in its window, and the on-screen keyboard test.
#include <QPoint>
#include <optional>

class QWidget;

class BuildContextExt {
public:
    // The widget itself when it is laid out (shown), else null.
    static QWidget* renderBox(QWidget* widget);
    // The offset, in the widget's own coordinates, converted to window coordinates (from the
    // window's top-left corner); nullopt when the widget is missing or not laid out yet.
    static std::optional<QPoint> position(QWidget* widget, QPoint offset = {});
    // True when the bottom inset (logical units) is greater than 200.
    static bool keyboardVisible(double bottomInset) { return bottomInset > 200; }
};
