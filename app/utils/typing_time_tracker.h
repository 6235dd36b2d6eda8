#pragma once
// Splits the time after the first keystroke into active typing time and idle time. A writer counts
// as typing from a change of the text until 3 s pass without another one; from then on the time is
// idle until the next change. The owner feeds every change through onTextChanged() and receives
// the running totals (never reset, never increments) through the two callbacks. The times come
// from ToolsClock, so tests move the clock and fire the timers instead of waiting.
#include <QObject>
#include <QtGlobal>
#include <functional>

class QTimer;

class TypingTimeTracker : public QObject {
    Q_OBJECT
public:
    static constexpr int kTickMs = 1000;
    static constexpr int kSwitchToIdleMs = 3000;

    explicit TypingTimeTracker(QObject* parent = nullptr);

    std::function<void(qint64 millis)> onActiveTimeUpdate;
    std::function<void(qint64 millis)> onIdleTimeUpdate;

    void onTextChanged();
    // Cancels the three timers; adds and reports nothing, and leaves the span flags as they are.
    void stopAll();
    // Ends the open typing or idle span at the current time (added and reported as a switch would)
    // and cancels the timers; the next change opens a typing span again. The owner calls it before
    // it stores the totals, so that no tick after that reports time it did not store.
    void closeSpans();

    bool isTyping() const { return _isTyping; }
    bool isIdle() const { return _isIdle; }
    qint64 activeTime() const { return _activeTime; }
    qint64 idleTime() const { return _idleTime; }

    QTimer* typingTimer() const { return _typingTimer; }
    QTimer* idleTimer() const { return _idleTimer; }
    QTimer* switchTimer() const { return _switchTimer; }

private:
    void startTypingTimer();
    void stopTypingTimer();
    void startIdleTimer();
    void stopIdleTimer();
    void reportActive();
    void reportIdle();

    bool _isTyping = false;
    bool _isIdle = false;
    qint64 _typingStartTime = 0;
    qint64 _activeTime = 0;
    qint64 _idleStartTime = 0;
    qint64 _idleTime = 0;
    QTimer* _typingTimer;
    QTimer* _idleTimer;
    QTimer* _switchTimer;
};
