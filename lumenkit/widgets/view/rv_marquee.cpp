/*
 * Scrolls text by deriving its position from the time spent on screen. The timer only asks for
 * repaints; each paint reads the clock, so late or skipped ticks do not slow the motion. Running
 * time is the sum of finished stretches in _runningBefore and the current one since _startedAt,
 * and showing and hiding open and close a stretch.
 */
#include "lumenkit/widgets/view/rv_marquee.h"

#include "platform/core/monotonic_clock.h"

#include <QPainter>
#include <QTimer>
#include <cmath>

double RvMarqueeMotion::period(double textWidth)
{
    return textWidth + kGap;
}

double RvMarqueeMotion::offsetAt(qint64 runningMs, double textWidth)
{
    const double p = period(textWidth);
    // A text 250 wide has a period of 400, so after 10 s the 500 px travelled give an offset of
    // 100. The gap keeps the period above zero even for an empty text.
    return std::fmod(double(runningMs) * kSpeed / 1000.0, p);
}

RvMarquee::RvMarquee(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
    : QWidget(parent), _text(text), _font(font), _color(color), _clock(platform::monotonicMs),
      _frames(new QTimer(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    _frames->setInterval(16);
    connect(_frames, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void RvMarquee::setClock(std::function<qint64()> clock)
{
    // Read on the old clock before the swap, as _startedAt means nothing on the new one. The
    // offset therefore does not jump.
    const qint64 ran = runningMs();
    _clock = std::move(clock);
    _runningBefore = ran;
    _startedAt = _clock();
    update();
}

void RvMarquee::setText(const QString& text)
{
    _text = text;
    updateGeometry();
    update();
}

double RvMarquee::textWidth() const
{
    if (_text.isEmpty())
        return 0;
    return QFontMetricsF(_font).horizontalAdvance(_text);
}

qint64 RvMarquee::runningMs() const
{
    return _running ? _runningBefore + (_clock() - _startedAt) : _runningBefore;
}

double RvMarquee::offset() const
{
    return RvMarqueeMotion::offsetAt(runningMs(), textWidth());
}

QSize RvMarquee::sizeHint() const
{
    return QSize(int(std::ceil(textWidth())), QFontMetrics(_font).height());
}

void RvMarquee::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!_running) {
        _running = true;
        _startedAt = _clock();
    }
    _frames->start();
}

void RvMarquee::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    _frames->stop();
    if (_running) {
        // The stretch must be added before _running is cleared, because runningMs() counts it only
        // while running.
        _runningBefore = runningMs();
        _running = false;
    }
}

void RvMarquee::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(_font);
    p.setPen(_color);
    const double w = textWidth();
    const double step = RvMarqueeMotion::period(w);
    // Copies of the text, each followed by the gap, from the moved start to the right edge.
    for (double x = -offset(); x < width(); x += step) {
        if (w > 0)
            p.drawText(QRectF(x, 0, w + 1, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, _text);
    }
}
