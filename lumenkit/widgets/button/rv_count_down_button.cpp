/*
 * Keeps the text and the counting flag as the state and builds a new inner button from them at
 * every tick. The caller starts the countdown, usually from the tap callback, which receives this
 * button for that purpose.
 */
#include "lumenkit/widgets/button/rv_count_down_button.h"

#include "lumenkit/widgets/button/rv_small_button.h"

#include <QHBoxLayout>
#include <QTimer>

RvCountDownButton::RvCountDownButton(int seconds, const QString& idleText,
                                     std::function<void(RvCountDownButton*)> onTap, QWidget* parent)
    : QWidget(parent), _seconds(seconds), _idleText(idleText), _onTap(std::move(onTap)), _text(idleText)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Needs the layout set above, since it adds the button there.
    rebuild();
}

void RvCountDownButton::rebuild()
{
    auto* old = _button;
    _button = new RvSmallButton(_text, _counting, [this](bool) {
        if (!_counting && _onTap)
            _onTap(this);
    });
    layout()->addWidget(_button);
    if (old) {
        layout()->removeWidget(old);
        old->hide();
        // Deleted later rather than at once, so the old button can finish an event it may still be
        // handling.
        old->deleteLater();
    }
}

void RvCountDownButton::startTimer()
{
    // Only the newest timer is kept; it goes with the button.
    delete _timer;
    _ticks = 0;
    _timer = new QTimer(this);
    _timer->setInterval(1000);
    connect(_timer, &QTimer::timeout, this, &RvCountDownButton::tick);
    _timer->start();
}

void RvCountDownButton::tick()
{
    ++_ticks;
    // With 30 seconds tick 1 shows 29, tick 29 shows 1, and tick 30 stops the timer and restores
    // the idle text.
    if (_ticks >= _seconds) {
        if (_timer)
            _timer->stop();
        _text = _idleText;
        _counting = false;
    } else {
        _text = QString::number(_seconds - _ticks);
        _counting = true;
    }
    rebuild();
}
