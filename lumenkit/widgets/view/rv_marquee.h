#pragma once
// One line of text scrolling endlessly from right to left at 50 px/s, with a 150 px gap between
// the copies; a pass moves the content by one period (text width + 150). The clock runs only while
// the marquee is shown, and starts the first time it is shown (also when it was made hidden).
#include <QColor>
#include <QFont>
#include <QWidget>
#include <functional>

class QTimer;

namespace RvMarqueeMotion {
constexpr double kGap = 150;
constexpr double kSpeed = 50; // px per second
// Text width plus the gap.
double period(double textWidth);
// How far the content has moved left after running for this long: (t × 50) mod period.
double offsetAt(qint64 runningMs, double textWidth);
} // namespace RvMarqueeMotion

class RvMarquee : public QWidget {
    Q_OBJECT
public:
    RvMarquee(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);

    // A new text applies from now on; the marquee keeps running.
    void setText(const QString& text);
    QString text() const { return _text; }
    double textWidth() const;
    bool isRunning() const { return _running; }
    qint64 runningMs() const;
    double offset() const;
    // Milliseconds of a monotonic clock; tests move a clock of their own.
    void setClock(std::function<qint64()> clock);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QString _text;
    QFont _font;
    QColor _color;
    std::function<qint64()> _clock;
    QTimer* _frames;
    bool _running = false;
    qint64 _runningBefore = 0; // time run before the current stretch on screen
    qint64 _startedAt = 0;
};
