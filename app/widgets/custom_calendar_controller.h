#pragma once
// Lets a page move its month calendar to a date from outside: jumpTo stores one pending date and
// announces it; the calendar takes it once with consumeJumpDate, so each jump moves it once.
#include <QDate>
#include <QObject>
#include <optional>
#include <utility>

class CustomCalendarController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void jumpTo(QDate date)
    {
        _pending = date;
        Q_EMIT jumpRequested();
    }
    std::optional<QDate> consumeJumpDate() { return std::exchange(_pending, std::nullopt); }

Q_SIGNALS:
    void jumpRequested();

private:
    std::optional<QDate> _pending;
};
