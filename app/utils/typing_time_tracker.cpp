/*
 * Adds up typing and idle time from spans, each with a start time and a flag that is true while it
 * is open. A tick adds the time since the start to the total and moves the start forward; closing
 * a span adds just the rest, so no time counts twice. A text change opens typing and closes idle,
 * and the single-shot switch timer does the reverse. Before the first change neither span is open.
 */
#include "app/utils/typing_time_tracker.h"

#include "app/utils/tools_clock.h"

#include <QTimer>

TypingTimeTracker::TypingTimeTracker(QObject* parent)
    : QObject(parent), _typingTimer(new QTimer(this)), _idleTimer(new QTimer(this)), _switchTimer(new QTimer(this))
{
    _typingTimer->setInterval(kTickMs);
    _idleTimer->setInterval(kTickMs);
    _switchTimer->setInterval(kSwitchToIdleMs);
    _switchTimer->setSingleShot(true);
    connect(_typingTimer, &QTimer::timeout, this, [this] {
        const qint64 now = ToolsClock::currentTimeMillis();
        _activeTime += now - _typingStartTime;
        _typingStartTime = now;
        // A tick stays silent until the total passes 1000 ms, while closing the span reports
        // whatever there is.
        if (_activeTime > 1000)
            reportActive();
    });
    connect(_idleTimer, &QTimer::timeout, this, [this] {
        const qint64 now = ToolsClock::currentTimeMillis();
        _idleTime += now - _idleStartTime;
        _idleStartTime = now;
        if (_idleTime > 0)
            reportIdle();
    });
    connect(_switchTimer, &QTimer::timeout, this, [this] {
        stopTypingTimer();
        startIdleTimer();
    });
}

void TypingTimeTracker::onTextChanged()
{
    if (!_isTyping)
        startTypingTimer();
    stopIdleTimer();
    // Each change restarts the 3 s wait. With changes at 0 s and 2 s the switch comes at 5 s, so
    // the wait itself counts as typing.
    _switchTimer->start();
}

void TypingTimeTracker::stopAll()
{
    _typingTimer->stop();
    _idleTimer->stop();
    _switchTimer->stop();
}

void TypingTimeTracker::closeSpans()
{
    _switchTimer->stop();
    stopTypingTimer();
    stopIdleTimer();
}

void TypingTimeTracker::startTypingTimer()
{
    _isTyping = true;
    _typingStartTime = ToolsClock::currentTimeMillis();
    _typingTimer->start();
}

void TypingTimeTracker::stopTypingTimer()
{
    if (!_isTyping)
        return;
    _isTyping = false;
    const qint64 now = ToolsClock::currentTimeMillis();
    _activeTime += now - _typingStartTime;
    _typingStartTime = now;
    _typingTimer->stop();
    reportActive();
}

void TypingTimeTracker::startIdleTimer()
{
    _isIdle = true;
    _idleStartTime = ToolsClock::currentTimeMillis();
    _idleTimer->start();
}

void TypingTimeTracker::stopIdleTimer()
{
    if (!_isIdle)
        return;
    _isIdle = false;
    const qint64 now = ToolsClock::currentTimeMillis();
    _idleTime += now - _idleStartTime;
    _idleStartTime = now;
    _idleTimer->stop();
    reportIdle();
}

void TypingTimeTracker::reportActive()
{
    if (onActiveTimeUpdate)
        onActiveTimeUpdate(_activeTime);
}

void TypingTimeTracker::reportIdle()
{
    if (onIdleTimeUpdate)
        onIdleTimeUpdate(_idleTime);
}
