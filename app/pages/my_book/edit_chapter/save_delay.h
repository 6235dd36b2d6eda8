#pragma once
// When a field's typing is stored: after a pause in the changes, and, while the changes keep
// coming, no later than a longest wait after the oldest change not yet stored. An author typing
// steadily never pauses long enough for the pause rule alone, and what a crash would lose must
// stay bounded. The longest wait shortens the one pending delay instead of adding a second one,
// so a pause still brings exactly one save.
//
// The owner connects its save to timer()'s timeout, calls changed() on each change, retry() when
// a save could not run yet (an input-method composition) and stop() when it stored or flushed by
// other means. The waiting is measured on ToolsClock, so tests move the clock instead of sleeping.
#include <QObject>
#include <QtGlobal>
#include <optional>

class QTimer;

class SaveDelay : public QObject {
    Q_OBJECT
public:
    // A change waits at most this long to be stored while the author keeps typing.
    static constexpr int kLongestWaitMs = 5000;

    SaveDelay(int pauseMs, QObject* parent = nullptr);

    // A change: the save waits for the pause again, but never past the longest wait counted from
    // the oldest change it has not stored yet (at once when that has passed).
    void changed();
    // The save could not run now; it is tried again after a pause.
    void retry();
    // Nothing is pending any more (the owner stored or flushed the changes).
    void stop();

    bool isActive() const;
    QTimer* timer() const { return _timer; }
    int pauseMs() const { return _pauseMs; }

private:
    int _pauseMs;
    QTimer* _timer;
    // When the oldest change not yet stored came (ToolsClock ms); none while nothing waits.
    std::optional<qint64> _pendingSince;
};
