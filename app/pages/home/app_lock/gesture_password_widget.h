#pragma once
// The gesture pad: a painted 3 × 3 grid of dots on which the user draws a code with the mouse. The
// drag follows GestureTouchRule; a shown result (green, or red after showError) stays until the
// next drag or until it is cleared 1 s later. While disabled the pad takes no drag.
#include "app/pages/home/app_lock/gesture_touch_rule.h"

#include <QTimer>
#include <QWidget>
#include <functional>

class GesturePasswordWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kResetMs = 1000;

    explicit GesturePasswordWidget(int size = 320, QWidget* parent = nullptr);

    std::function<void(const QList<int>& selected, const QString& code)> onComplete;
    std::function<void()> onStart;
    std::function<void()> onReset;

    const GestureTouchRule& rule() const { return _rule; }
    bool isError() const { return _isError; }
    bool isResetPending() const { return _resetTimer.isActive(); }

    // Clears the drawing (and a pending clear), then calls onReset.
    void reset();
    // Clears the drawing 1 s from now.
    void startResetTimer();
    // Draws the pattern red and clears it 1 s from now.
    void showError();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    GestureTouchRule _rule;
    bool _isError = false;
    bool _drawing = false;
    QTimer _resetTimer;
};
