#pragma once
// The button that asks for a verification code: after startTimer it counts down from 29 once a
// second (grey while counting) and shows the idle text again after 30 ticks; taps while counting do
// nothing.
#include <QWidget>
#include <functional>

class QTimer;
class RvSmallButton;

class RvCountDownButton : public QWidget {
    Q_OBJECT
public:
    RvCountDownButton(int seconds, const QString& idleText, std::function<void(RvCountDownButton*)> onTap,
                      QWidget* parent = nullptr);

    void startTimer();
    QString text() const { return _text; }
    bool isCounting() const { return _counting; }
    RvSmallButton* button() const { return _button; }
    // One tick of the one-second timer.
    void tick();

private:
    void rebuild();

    int _seconds;
    QString _idleText;
    std::function<void(RvCountDownButton*)> _onTap;
    QString _text;
    bool _counting = false;
    int _ticks = 0;
    QTimer* _timer = nullptr;
    RvSmallButton* _button = nullptr;
};
