#pragma once
// The local date and time on one line ("3月5日 周二 14:07"), kept current to the minute. Instead of
// checking the time on every frame, a timer is armed for the next change of minute of the
// application's clock (ToolsClock), so tests move the clock and the text follows.
#include <QDateTime>
#include <QLabel>
#include <QTimer>

class RealtimeDateTimeText : public QLabel {
    Q_OBJECT
public:
    explicit RealtimeDateTimeText(QWidget* parent = nullptr);

    // Month and day without leading zeros, the weekday, and the 24-hour time: "12月31日 周日 23:59".
    static QString format(const QDateTime& local);
    // Milliseconds from `msSinceEpoch` to the next whole minute of the local clock (1..60000).
    static int msToNextMinute(qint64 msSinceEpoch, const QTimeZone& zone);

    // Reads the clock and refreshes the line when the minute changed; re-arms the timer.
    void tick();
    const QString& displayText() const { return _displayText; }
    int msUntilNextTick() const { return _timer.interval(); }

private:
    QDateTime now() const;
    void arm(qint64 msSinceEpoch);

    QDateTime _now;
    QString _displayText;
    QTimer _timer;
};
