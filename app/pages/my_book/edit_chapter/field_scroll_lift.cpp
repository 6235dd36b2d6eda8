/*
 * Scrolls a field down in small animated steps. Each step first checks that the field still stands
 * where the previous one left it, and gives up if not.
 */
#include "app/pages/my_book/edit_chapter/field_scroll_lift.h"

#include "app/pages/my_book/edit_chapter/edit_chapter_field.h"

#include <QVariantAnimation>
#include <cmath>

FieldScrollLift::FieldScrollLift(int durationMs, QObject* parent)
    : QObject(parent), _animation(new QVariantAnimation(this))
{
    _animation->setDuration(durationMs);
    _animation->setEasingCurve(QEasingCurve::Linear);
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (!_field || _field->scrollY() != _liftedTo) {
            _animation->stop();
            return;
        }
        _field->setScrollY(value.toInt());
        // Read back, since the field may settle on another position than the one asked for; the
        // next step would otherwise mistake that for someone else's scroll.
        _liftedTo = _field->scrollY();
    });
}

void FieldScrollLift::liftTo(EditChapterField* field, double target)
{
    _animation->stop();
    _field = field;
    if (!field)
        return;
    // With lines of 20, a target of 101 becomes 120 and 100 becomes 119, which whole-line
    // scrolling brings back to 100.
    if (const double line = field->lineHeight(); line > 0)
        target += line - 1;
    const int from = field->scrollY();
    if (target <= from)
        return;
    // Set before the start, because the first step is already checked against it.
    _liftedTo = from;
    _animation->setStartValue(from);
    _animation->setEndValue(int(std::lround(target)));
    _animation->start();
}

void FieldScrollLift::stop()
{
    _animation->stop();
    // Forgotten so that the field may be destroyed after this call.
    _field = nullptr;
}

bool FieldScrollLift::isRunning() const { return _animation->state() == QAbstractAnimation::Running; }
