#include "app/pages/my_book/edit_chapter/save_delay.h"

#include "app/utils/tools_clock.h"

#include <QTimer>
#include <algorithm>

SaveDelay::SaveDelay(int pauseMs, QObject* parent) : QObject(parent), _pauseMs(pauseMs), _timer(new QTimer(this))
{
    _timer->setSingleShot(true);
    _timer->setInterval(pauseMs);
    // Connected before the owner's save: the save the timeout brings takes every pending change.
    connect(_timer, &QTimer::timeout, this, [this] { _pendingSince.reset(); });
}

void SaveDelay::changed()
{
    const qint64 now = ToolsClock::currentTimeMillis();
    if (!_pendingSince)
        _pendingSince = now;
    const qint64 left = *_pendingSince + kLongestWaitMs - now;
    _timer->start(int(std::clamp<qint64>(left, 0, _pauseMs)));
}

void SaveDelay::retry()
{
    if (!_pendingSince)
        _pendingSince = ToolsClock::currentTimeMillis();
    // Never at once: a composition that outlasts the longest wait would otherwise be asked on
    // every turn of the event loop.
    _timer->start(_pauseMs);
}

void SaveDelay::stop()
{
    _timer->stop();
    _pendingSince.reset();
}

bool SaveDelay::isActive() const { return _timer->isActive(); }
